/*
 * Keeps the session from going idle by holding a portal Request. inhibit() stores the Request's
 * path, release() closes it and clears the path, and the destructor releases what is still held.
 * Both calls block the caller, for up to timeoutMs each.
 */
#include "Platform/PortalIdleInhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QVariantMap>

namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
// A portal that does not answer soon is taken as absent: the code is shown anyway.
constexpr int timeoutMs = 2000;
// The portal's flag for idleness (1 logout, 2 user switch, 4 suspend, 8 idle).
constexpr uint idleFlag = 8;

} // namespace

PortalIdleInhibitor::~PortalIdleInhibitor()
{
    release();
}

bool PortalIdleInhibitor::inhibit(const QString& reason)
{
    // A second call keeps the first request and its reason; asking again would overwrite the path
    // by which the first one is closed.
    if (isInhibiting())
        return true;
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.portal.Inhibit"), QStringLiteral("Inhibit"));
    call << QString() << idleFlag << QVariantMap{{QStringLiteral("reason"), reason}};
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    m_request = reply.arguments().first().value<QDBusObjectPath>().path();
    return !m_request.isEmpty();
}

void PortalIdleInhibitor::release()
{
    if (m_request.isEmpty())
        return;
    QDBusMessage close = QDBusMessage::createMethodCall(
        service, m_request, QStringLiteral("org.freedesktop.portal.Request"),
        QStringLiteral("Close"));
    QDBusConnection::sessionBus().call(close, QDBus::Block, timeoutMs);
    // Cleared whatever Close answered, so a later inhibit() makes a new request.
    m_request.clear();
}
