/*
 * Holds off the screen saver by means of a cookie. inhibit() gets it from the service, release()
 * hands it back and forgets it, and the destructor releases one still held. Both calls block the
 * caller, for up to timeoutMs each.
 */
#include "Platform/ScreenSaverIdleInhibitor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>

namespace {

const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");
constexpr int timeoutMs = 2000;

// The service's name doubles as the name of its interface.
QDBusMessage screenSaverCall(const QString& method)
{
    return QDBusMessage::createMethodCall(service, path, service, method);
}

} // namespace

ScreenSaverIdleInhibitor::~ScreenSaverIdleInhibitor()
{
    release();
}

bool ScreenSaverIdleInhibitor::inhibit(const QString& reason)
{
    // A second Inhibit would bring a second cookie and overwrite the first, which could then not
    // be given back.
    if (isInhibiting())
        return true;
    QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
    const QString application = QCoreApplication::applicationName().isEmpty()
                                    ? QStringLiteral("Glimmet")
                                    : QCoreApplication::applicationName();
    call << application << reason;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    bool ok = false;
    const uint cookie = reply.arguments().first().toUInt(&ok);
    // Stored only when the reply is a number. A cookie of 0 is kept like another, since release()
    // tests whether there is one, not its value.
    if (ok)
        m_cookie = cookie;
    return ok;
}

void ScreenSaverIdleInhibitor::release()
{
    if (!m_cookie)
        return;
    QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
    call << *m_cookie;
    QDBusConnection::sessionBus().call(call, QDBus::Block, timeoutMs);
    m_cookie.reset();
}
