#include "Platform/WaylandGlobals.h"

#include <QGuiApplication>
#include <wayland-client.h>

namespace {

void announced(void* data, wl_registry*, uint32_t, const char* interface, uint32_t)
{
    static_cast<QStringList*>(data)->append(QString::fromLatin1(interface));
}

void removed(void*, wl_registry*, uint32_t) {}

const wl_registry_listener listener{announced, removed};

} // namespace

QStringList WaylandGlobals::offered()
{
    if (!qGuiApp || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return {};
    // A connection of our own to the compositor Qt talks to (WAYLAND_DISPLAY): every client
    // is offered the same interfaces, and Qt's connection is left alone.
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return {};
    QStringList names;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &names);
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return names;
}
