#include "Platform/PhoneShell.h"

#include <QByteArrayList>
#include <QtGlobal>

bool PhoneShell::running()
{
    const QByteArrayList desktops = qgetenv("XDG_CURRENT_DESKTOP").toLower().split(':');
    if (desktops.contains("phosh"))
        return true;
    // Plasma Mobile is KDE's desktop with a phone platform ("phone:handset").
    return desktops.contains("kde") && qgetenv("PLASMA_PLATFORM").toLower().contains("phone");
}

void PhoneShell::prepareWindowSystem()
{
    if (running())
        qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
}
