/*
 * Asks the desktop portal for the colour scheme over the session bus, then follows its change
 * signals. start() subscribes, reads the current value and stores it in m_scheme without emitting
 * anything, so its caller looks at scheme() afterwards. Later changes arrive in
 * onSettingChanged(), which updates the same field and emits schemeChanged(). Both paths unwrap
 * the value and map it through fromValue().
 */
#include "Platform/AppearancePortal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString group = QStringLiteral("org.freedesktop.appearance");
const QString key = QStringLiteral("color-scheme");
// A portal that does not answer soon is taken as none: the window waits for this answer.
constexpr int answerMs = 1000;

// Read answers a variant holding the value's variant; a value may come bare too.
QVariant unwrapped(QVariant value)
{
    // Peels layer by layer: a variant in a variant holding 1 takes two passes, a bare 1 takes
    // none.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

AppearancePortal::AppearancePortal(QObject* parent)
    : QObject(parent)
{}

AppearancePortal::Scheme AppearancePortal::fromValue(uint value)
{
    switch (value) {
    case 1:
        return Scheme::Dark;
    case 2:
        return Scheme::Light;
    // 0 and numbers above 2 all end here.
    default:
        return Scheme::Unknown;
    }
}

void AppearancePortal::start()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribed before the read, so a change made while the read is under way is not lost, and
    // listening goes on even when the read fails.
    bus.connect(service, path, interface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QDBusMessage)));
    QDBusMessage read =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Read"));
    read << group << key;
    const QDBusMessage answer = bus.call(read, QDBus::Block, answerMs);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return;
    bool ok = false;
    const uint value = unwrapped(answer.arguments().constFirst()).toUInt(&ok);
    if (ok)
        m_scheme = fromValue(value);
}

void AppearancePortal::onSettingChanged(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    // The signal is sent for other settings too, so group and key are both checked.
    if (arguments.size() != 3 || arguments.at(0).toString() != group ||
        arguments.at(1).toString() != key)
        return;
    bool ok = false;
    const Scheme scheme = fromValue(unwrapped(arguments.at(2)).toUInt(&ok));
    // Compared after mapping: going from 0 to 3 is Unknown both times and emits nothing.
    if (!ok || scheme == m_scheme)
        return;
    // Stored before the signal, so a receiver that calls scheme() sees the new value.
    m_scheme = scheme;
    emit schemeChanged(scheme);
}
