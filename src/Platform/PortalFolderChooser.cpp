/*
 * Asks the desktop portal for one folder and reports the outcome as chosen, cancelled or failed.
 * choose() subscribes to the Response, starts the timer and sends OpenFile without blocking; a
 * call error, the Response or the timeout then ends the request, whichever comes first. Each of
 * these three tests m_pending and runs finish() before it emits. m_pending and m_requestPath
 * describe the single request that may be open, and a second choose() meanwhile fails.
 */
#include "Platform/PortalFolderChooser.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFile>
#include <QRandomGenerator>
#include <QUrl>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString chooserInterface = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
// A person choosing takes their time; a portal that never answers must not leave the
// sheet waiting for ever.
constexpr int timeoutMs = 15 * 60 * 1000;

} // namespace

PortalFolderChooser::PortalFolderChooser(QObject* parent)
    : FolderChooser(parent)
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        if (!m_pending)
            return;
        // finish() comes before the signal: a slot that calls choose() again then finds no request
        // pending, and its new request is not torn down.
        finish();
        emit failed(QStringLiteral("the file chooser portal did not answer"));
    });
}

// Blocks the caller for up to three seconds. No bus, an error reply and an empty reply all count
// as absent.
bool PortalFolderChooser::isPresent()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << chooserInterface << QStringLiteral("version");
    // A missing portal answers at once; a hanging one must not hold the screen long.
    const QDBusMessage reply = bus.call(get, QDBus::Block, 3000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    // Properties.Get wraps its value in a variant, so it is unwrapped before the number is read; a
    // value that is no number becomes 0 and fails the test.
    return reply.arguments().first().value<QDBusVariant>().variant().toUInt() >= 3;
}

// Keeps one subscription at a time. The old path is dropped before the new one is stored, since
// disconnect() needs the same path and slot that connect() was given.
void PortalFolderChooser::listen(const QString& path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!m_requestPath.isEmpty())
        bus.disconnect(portalService, m_requestPath, requestInterface, QStringLiteral("Response"),
                       this, SLOT(onResponse(uint, QVariantMap)));
    m_requestPath = path;
    bus.connect(portalService, m_requestPath, requestInterface, QStringLiteral("Response"), this,
                SLOT(onResponse(uint, QVariantMap)));
}

void PortalFolderChooser::choose(const QString& title, const QString& current)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (m_pending) {
        emit failed(QStringLiteral("the file chooser portal is already asking"));
        return;
    }
    if (!bus.isConnected()) {
        emit failed(QStringLiteral("no session bus for the file chooser portal"));
        return;
    }
    // The Request's path is known before the call, so its Response cannot slip past us.
    const QString token = QStringLiteral("glimmet%1").arg(QRandomGenerator::global()->generate());
    // The unique name loses its colon and its dots become underscores: ":1.42" gives "1_42", so
    // the path ends in /request/1_42/ and the token.
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    listen(portalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token);
    m_pending = true;
    m_timeout.start(timeoutMs);

    QVariantMap options{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("modal"), true},
                        {QStringLiteral("directory"), true}};
    if (!current.isEmpty()) {
        // A byte string ending in NUL, as the portal takes paths.
        QByteArray path = QFile::encodeName(current);
        // D-Bus sends the array by its length, so the terminating NUL has to be counted in it.
        path.append('\0');
        options.insert(QStringLiteral("current_folder"), path);
    }
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, chooserInterface,
                                                       QStringLiteral("OpenFile"));
    call << QString() << title << options;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                QDBusPendingReply<QDBusObjectPath> reply = *call;
                // The Response or the timeout may already have ended the request; listening again
                // would then leave a subscription that nothing waits for.
                if (!m_pending)
                    return;
                if (reply.isError()) {
                    finish();
                    emit failed(reply.error().message());
                    return;
                }
                // An older portal may choose another path: listen there instead.
                if (reply.value().path() != m_requestPath)
                    listen(reply.value().path());
            });
}

void PortalFolderChooser::onResponse(uint response, const QVariantMap& results)
{
    if (!m_pending)
        return;
    finish();
    const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
    const QString folder = uris.isEmpty() ? QString() : QUrl(uris.first()).toLocalFile();
    if (response != 0 || folder.isEmpty()) {
        // 1: the user cancelled; 2: the interaction ended otherwise.
        emit cancelled();
        return;
    }
    emit chosen(folder);
}

// Ends the request without a signal; the callers emit theirs afterwards. Clearing the path keeps
// the next listen() from disconnecting it a second time.
void PortalFolderChooser::finish()
{
    m_pending = false;
    m_timeout.stop();
    QDBusConnection::sessionBus().disconnect(portalService, m_requestPath, requestInterface,
                                             QStringLiteral("Response"), this,
                                             SLOT(onResponse(uint, QVariantMap)));
    m_requestPath.clear();
}
