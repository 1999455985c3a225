#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>
#include <functional>

// A Nominatim stand-in on 127.0.0.1: records each request (target, headers, when) and answers
// with the JSON that `answer` gives for the request's query.
class FakeNominatimServer : public QTcpServer
{
public:
    struct Request
    {
        QUrl url;
        QHash<QByteArray, QByteArray> headers; // lower-case names
        qint64 atMs = 0;
    };

    std::function<QByteArray(const QUrlQuery&)> answer = [](const QUrlQuery&) {
        return QByteArrayLiteral("{\"error\":\"Unable to geocode\"}");
    };
    QList<Request> requests;

    FakeNominatimServer()
    {
        m_clock.start();
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString endpoint() const
    {
        return QStringLiteral("http://127.0.0.1:%1/reverse").arg(serverPort());
    }

    // A jsonv2 answer with the address parts given.
    static QByteArray answerWith(const QByteArray& addressJson)
    {
        return "{\"place_id\":1,\"lat\":\"52.52\",\"lon\":\"13.40\",\"category\":\"building\","
               "\"display_name\":\"somewhere\",\"address\":" +
               addressJson + "}";
    }

private:
    void read(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        buffer.clear();
        Request request;
        request.atMs = m_clock.elapsed();
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.url = QUrl(QString::fromLatin1(first.value(1)));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                       lines[i].mid(colon + 1).trimmed());
        }
        requests.append(request);
        const QByteArray body = answer(QUrlQuery(request.url));
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QElapsedTimer m_clock;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};
