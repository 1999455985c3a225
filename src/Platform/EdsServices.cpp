/*
 * Finds out whether D-Bus services are within reach by asking the bus daemon itself, never the
 * services. A name counts when it has an owner now or when the bus could start one for it. A call
 * that fails counts as a no, so a missing session bus reads as missing services.
 */
#include "Platform/EdsServices.h"

// GLib names a struct member "signals", which Qt defines as a keyword.
#undef signals
#include <gio/gio.h>
#define signals Q_SIGNALS

namespace {

// Asking for the owner does not start the service. The call blocks for at most 1000 ms, and
// running out of time gives false.
bool hasOwner(GDBusConnection* bus, const char* name)
{
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE,
        1000, nullptr, &error);
    if (!reply) {
        g_clear_error(&error);
        return false;
    }
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

bool activatable(GDBusConnection* bus, const char* name)
{
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "ListActivatableNames", nullptr, G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, 1000,
        nullptr, &error);
    if (!reply) {
        g_clear_error(&error);
        return false;
    }
    bool found = false;
    GVariantIter* names = nullptr;
    const gchar* each = nullptr;
    // The iterator is allocated here and needs its own free. "&s" below lends strings that lie
    // inside `reply`, so the reply must outlive the loop.
    g_variant_get(reply, "(as)", &names);
    while (g_variant_iter_loop(names, "&s", &each)) {
        if (g_strcmp0(each, name) == 0)
            found = true;
    }
    g_variant_iter_free(names);
    g_variant_unref(reply);
    return found;
}

} // namespace

bool EdsServices::answer(std::initializer_list<const char*> names)
{
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        g_clear_error(&error);
        return false;
    }
    bool answers = true;
    // Once a name is missing, && skips the remaining calls. For a name that is running, the list
    // of startable ones is not fetched. An empty list of names gives true.
    for (const char* name : names)
        answers = answers && (hasOwner(bus, name) || activatable(bus, name));
    g_object_unref(bus);
    return answers;
}
