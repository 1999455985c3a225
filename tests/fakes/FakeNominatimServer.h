/*
 * Runs a small HTTP server on the test's own event loop. Each connection is read up to the end of
 * its headers, recorded as a request, and given the body that `answer` returns, either at once or
 * when releaseAnswers() is called. Every response closes its connection, so a client connects anew
 * for the next request. Set `answer` and `holdAnswers` before the request comes in, as both are
 * consulted the moment its headers are complete.
 */
#pragma once

#include "Platform/Clock.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <utility>

// A Nominatim stand-in on 127.0.0.1: records each request (target, headers, when on the
// steady clock that Clock::setSteadySource drives) and answers with the JSON that `answer`
// gives for the request's query. With `holdAnswers`, answers wait for releaseAnswers(); a
// client that hangs up before its answer is counted in `abandoned`.
class FakeNominatimServer : public QTcpServer
{
public:
    struct Request
    {
        QUrl url;
        QHash<QByteArray, QByteArray> headers; // lower-case names
        qint64 atMs = 0;                       // Clock::steadyMs()
    };

    std::function<QByteArray(const QUrlQuery&)> answer = [](const QUrlQuery&) {
        return QByteArrayLiteral("{\"error\":\"Unable to geocode\"}");
    };
    QList<Request> requests;
    bool holdAnswers = false;
    int abandoned = 0;

    FakeNominatimServer()
    {
        // Port 0 lets the system pick a free port, which endpoint() then reports, so servers in
        // parallel test runs do not collide.
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    // Only a socket whose answer is still waiting is in m_held, so an ordinary
                    // close after a response is not counted.
                    if (m_held.remove(socket))
                        ++abandoned;
                    socket->deleteLater();
                });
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
        // The address is spliced in as it is, so it must be a complete JSON object such as
        // {"city":"Berlin"}.
        return "{\"place_id\":1,\"lat\":\"52.52\",\"lon\":\"13.40\",\"category\":\"building\","
               "\"display_name\":\"somewhere\",\"address\":" +
               addressJson + "}";
    }

    void releaseAnswers()
    {
        // The map is emptied before anything is sent; otherwise the disconnects caused by
        // responding would count as abandoned and change the map during the loop.
        const auto held = std::exchange(m_held, {});
        for (auto it = held.begin(); it != held.end(); ++it)
            respond(it.key(), it.value());
    }

private:
    static void respond(QTcpSocket* socket, const QByteArray& body)
    {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // Qt sends what is still in the write buffer before it closes the connection.
        socket->disconnectFromHost();
    }

    void read(QTcpSocket* socket)
    {
        // Headers may arrive in several pieces, so they are gathered per socket until the blank
        // line is there.
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        buffer.clear();
        Request request;
        request.atMs = Clock::steadyMs();
        // "GET /reverse?lat=1 HTTP/1.1" splits into three parts, and the second becomes the URL,
        // without a host. value() gives an empty part if the line is too short.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.url = QUrl(QString::fromLatin1(first.value(1)));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                       lines[i].mid(colon + 1).trimmed());
        }
        requests.append(request);
        // Worked out even when answers are held, so a released answer reflects `answer` as it was
        // when the request came.
        const QByteArray body = answer(QUrlQuery(request.url));
        if (holdAnswers)
            m_held.insert(socket, body);
        else
            respond(socket, body);
    }

    QHash<QTcpSocket*, QByteArray> m_buffers;
    QHash<QTcpSocket*, QByteArray> m_held;
};
