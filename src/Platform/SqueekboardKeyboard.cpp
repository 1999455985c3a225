#include "Platform/SqueekboardKeyboard.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

bool SqueekboardKeyboard::available()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(QLatin1String(service)).value();
}

void SqueekboardKeyboard::setVisible(bool visible)
{
    // Where no squeekboard runs (a desktop) nothing is sent.
    if (!available())
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(service), QLatin1String(path),
                                       QLatin1String(service), QStringLiteral("SetVisible"));
    call << visible;
    // Not waited for: the field keeps the focus and the typing while the keyboard slides.
    QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
}
