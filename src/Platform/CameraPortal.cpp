/*
 * Talks to the desktop portal's camera interface: a question whether a camera is there, blocking
 * or not, and a request for access in several asynchronous steps. requestAccess() calls
 * AccessCamera and waits for the Response signal; onResponse() then ends in denied() or goes on to
 * openRemote(), which emits granted() with a PipeWire descriptor. m_pending marks the wait for
 * consent: the timer, the call's reply and the Response each check it, and finish() clears it, so
 * the first to end the wait silences the others.
 */
#include "Platform/CameraPortal.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QFile>
#include <QRandomGenerator>
#include <unistd.h>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString cameraInterface = QStringLiteral("org.freedesktop.portal.Camera");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

// One value for the whole process, 60000 ms until setTimeoutMs() changes it. It is read when a
// wait starts, so a timer already running keeps its old length.
int& timeoutSetting()
{
    static int ms = 60000;
    return ms;
}

} // namespace

CameraPortal::CameraPortal(QObject* parent)
    : QObject(parent)
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        // The wait may already have been ended by an answer or an error.
        if (!m_pending)
            return;
        finish();
        emit failed(QStringLiteral("the camera portal did not answer"));
    });
}

bool CameraPortal::sandboxed()
{
    return QFile::exists(QStringLiteral("/.flatpak-info"));
}

void CameraPortal::setTimeoutMs(int ms)
{
    timeoutSetting() = ms;
}

int CameraPortal::timeoutMs()
{
    return timeoutSetting();
}

namespace {

// A portal that is missing answers at once; one that hangs must not hold anyone long.
constexpr int presenceTimeoutMs = 3000;

QDBusMessage presenceQuestion()
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << cameraInterface << QStringLiteral("IsCameraPresent");
    return get;
}

// Returns whether the portal answered at all; what it said goes to hasCamera. A reply of false
// therefore gives true here with hasCamera false, and an error or time-out gives false for both.
bool presenceOf(const QDBusMessage& reply, bool* hasCamera)
{
    *hasCamera = false;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    *hasCamera = reply.arguments().first().value<QDBusVariant>().variant().toBool();
    return true;
}

} // namespace

bool CameraPortal::isPresent(bool* hasCamera)
{
    bool camera = false;
    // Without a session bus the && stops before the call, and both results stay false.
    const bool present = [&] {
        QDBusConnection bus = QDBusConnection::sessionBus();
        return bus.isConnected() &&
               presenceOf(bus.call(presenceQuestion(), QDBus::Block, presenceTimeoutMs), &camera);
    }();
    // The caller may pass null when it wants only the portal's presence.
    if (hasCamera)
        *hasCamera = camera;
    return present;
}

void CameraPortal::askPresence(QObject* context,
                               std::function<void(bool present, bool hasCamera)> answer)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Queued, so that even without a bus the answer comes after this function has returned, as
        // it does on the asynchronous path.
        QMetaObject::invokeMethod(
            context, [answer = std::move(answer)] { answer(false, false); }, Qt::QueuedConnection);
        return;
    }
    // The watcher is a child of context and the connection is tied to it too: when context goes,
    // the answer is dropped.
    auto* watcher =
        new QDBusPendingCallWatcher(bus.asyncCall(presenceQuestion(), presenceTimeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [answer = std::move(answer)](QDBusPendingCallWatcher* call) {
                         call->deleteLater();
                         bool camera = false;
                         const bool present = presenceOf(call->reply(), &camera);
                         answer(present, camera);
                     });
}

void CameraPortal::requestAccess()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        emit failed(QStringLiteral("no session bus for the camera portal"));
        return;
    }
    // The Request's path is known before the call, so its Response cannot slip past us.
    const QString token = QStringLiteral("glimmet%1").arg(QRandomGenerator::global()->generate());
    // The portal builds the request path from the caller's bus name without its colon and with
    // dots as underscores. The name ":1.42" becomes "1.42", then "1_42", and with the token
    // "glimmet7" the path ends in "/request/1_42/glimmet7".
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    m_requestPath = portalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    bus.connect(portalService, m_requestPath, requestInterface, QStringLiteral("Response"), this,
                SLOT(onResponse(uint, QVariantMap)));
    // Set before the call goes out, since the handlers ignore whatever arrives while it is false.
    m_pending = true;
    m_timeout.start(timeoutSetting());

    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, cameraInterface,
                                                       QStringLiteral("AccessCamera"));
    call << QVariantMap{{QStringLiteral("handle_token"), token}};
    // This reply only acknowledges the request and names its path; the user's decision comes with
    // the Response signal. The call has the same time limit as the timer, and whichever runs out
    // first ends the wait.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, timeoutSetting()), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            QDBusPendingReply<QDBusObjectPath> reply = *call;
            // The Response or the timer can come before this reply, and then nothing is left to
            // do.
            if (!m_pending)
                return;
            if (reply.isError()) {
                finish();
                emit failed(reply.error().message());
                return;
            }
            // An older portal may choose another path: listen there too.
            const QString path = reply.value().path();
            // The old path is dropped before m_requestPath changes, because finish() disconnects
            // just the path stored there.
            if (path != m_requestPath) {
                QDBusConnection::sessionBus().disconnect(
                    portalService, m_requestPath, requestInterface, QStringLiteral("Response"),
                    this, SLOT(onResponse(uint, QVariantMap)));
                m_requestPath = path;
                QDBusConnection::sessionBus().connect(portalService, m_requestPath,
                                                      requestInterface, QStringLiteral("Response"),
                                                      this, SLOT(onResponse(uint, QVariantMap)));
            }
        });
}

void CameraPortal::onResponse(uint response, const QVariantMap&)
{
    if (!m_pending)
        return;
    // Ends the wait before any signal is emitted, so a receiver that calls requestAccess() again
    // from its slot starts from a clean state.
    finish();
    if (response != 0) {
        // 1: the user said no; 2: the interaction ended otherwise. Neither gives a camera.
        emit denied();
        return;
    }
    openRemote();
}

// Second step, after consent. finish() has stopped the timer by now, so the limit on the call
// itself bounds this wait, and running out of time arrives as an error reply.
void CameraPortal::openRemote()
{
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, cameraInterface,
                                                       QStringLiteral("OpenPipeWireRemote"));
    call << QVariantMap();
    auto* watcher = new QDBusPendingCallWatcher(
        QDBusConnection::sessionBus().asyncCall(call, timeoutSetting()), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                QDBusPendingReply<QDBusUnixFileDescriptor> reply = *call;
                // A reply without an error may still carry no usable descriptor, so both are
                // checked and each has its own message.
                if (reply.isError() || !reply.value().isValid()) {
                    emit failed(reply.isError() ? reply.error().message()
                                                : QStringLiteral("the camera portal gave no "
                                                                 "PipeWire connection"));
                    return;
                }
                // The reply owns its descriptor and closes it when it is destroyed; the duplicate
                // outlives it and belongs to the receiver.
                emit granted(::dup(reply.value().fileDescriptor()));
            });
}

// Leaves the waiting state: clears the flag, stops the timer and stops listening on the current
// request path. It emits nothing itself; each caller reports the outcome afterwards.
void CameraPortal::finish()
{
    m_pending = false;
    m_timeout.stop();
    QDBusConnection::sessionBus().disconnect(portalService, m_requestPath, requestInterface,
                                             QStringLiteral("Response"), this,
                                             SLOT(onResponse(uint, QVariantMap)));
}
