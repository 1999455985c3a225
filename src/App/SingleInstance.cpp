/*
 * Lets a later start pass its request to the one already running over a local socket. The sender
 * writes one line and waits for the answer; the listener parses the line, answers and emits
 * requested(). claim() joins the two sides: it first tries to forward, and only if nobody answers
 * does it clear the socket's name and listen. Both sides depend on the same serverName() and
 * request words.
 */
#include "App/SingleInstance.h"

#include "Platform/AppPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <unistd.h>

namespace {

// One request a line: "show" or "open <absolute path>", answered with "ok".
constexpr QByteArrayView showRequest = "show";
constexpr QByteArrayView openRequest = "open ";
// The line break belongs to the answer: the sender waits for a full line and compares it with this
// text, break included.
constexpr QByteArrayView answerOk = "ok\n";
constexpr qsizetype longestRequest = 64 * 1024;

QString runtimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

QByteArray encodeRequest(const QString& imagePath)
{
    if (imagePath.isEmpty())
        return showRequest.toByteArray() + '\n';
    // The path is made absolute because the receiver may run in another working folder. Percent
    // encoding turns a line break in a name into %0A, so the request stays one line; "/tmp/a
    // b.png" is sent as "open /tmp/a%20b.png".
    return openRequest.toByteArray() +
           QFileInfo(imagePath).absoluteFilePath().toUtf8().toPercentEncoding("/") + '\n';
}

} // namespace

SingleInstance::SingleInstance(QObject* parent)
    : QObject(parent)
{}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QString SingleInstance::serverName()
{
    // Per user (the runtime folder is the user's, the user id is in the name too) and per
    // data folder: a test or a second profile with its own data folder runs beside the user's.
    const QByteArray key =
        QByteArray::number(::getuid()) + '\n' + AppPaths::dataDirectory().toUtf8();
    // Sixteen hex digits keep the name short however long the data folder's path is, as the system
    // limits the length of a socket path.
    const QByteArray hash =
        QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
    return runtimeFolder() + QStringLiteral("/glimmet-") + QString::fromLatin1(hash) +
           QStringLiteral(".socket");
}

bool SingleInstance::forward(const QString& imagePath, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(encodeRequest(imagePath));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The answer may arrive in pieces. Each wait has the full timeout to itself, so the whole call
    // can take longer than timeoutMs.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine() == answerOk;
}

bool SingleInstance::claim(const QString& imagePath)
{
    const QString name = serverName();
    QLockFile lock(name + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    lock.tryLock(5000);
    // Asking must come before the removal below, which would take the socket file away from a
    // running first start.
    if (forward(imagePath, 1000))
        return false;
    // Nobody answers: whatever socket file is there was left by a start that ended badly.
    QLocalServer::removeServer(name);
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // A failure to listen still returns true, so this process goes on as the window, but later
    // starts cannot reach it and isListening() stays false.
    if (!server->listen(name)) {
        qWarning("Cannot listen for later starts on %s: %s", qPrintable(name),
                 qPrintable(server->errorString()));
        delete server;
        return true;
    }
    m_server = server;
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::onNewConnection()
{
    // One signal can stand for several waiting connections, so all of them are taken.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // An incomplete line waits for the next readyRead, unless more than 64 KiB have
            // gathered without a line break.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > longestRequest)
                    socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(longestRequest).trimmed();
            QString imagePath;
            if (line.startsWith(openRequest)) {
                imagePath = QString::fromUtf8(
                    QByteArray::fromPercentEncoding(line.mid(openRequest.size())));
            } else if (line != showRequest) {
                socket->abort();
                return;
            }
            // The answer is sent before the signal is emitted, so the later start does not wait
            // for whatever the receivers do.
            socket->write(answerOk.data(), answerOk.size());
            socket->flush();
            socket->disconnectFromServer();
            emit requested(imagePath);
        });
    }
}
