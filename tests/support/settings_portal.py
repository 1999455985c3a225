#!/usr/bin/python3
"""A stand-in for the desktop portal's Settings interface on a test's private session bus.

    settings_portal.py SCHEME

Read and ReadAll answer org.freedesktop.appearance color-scheme with SCHEME (0 no preference,
1 prefer dark, 2 prefer light). Each line read from standard input is a new scheme: it is
stored and announced with SettingChanged. Prints "ready" once the name is taken.
"""
import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

SETTINGS = "org.freedesktop.portal.Settings"
PATH = "/org/freedesktop/portal/desktop"
GROUP = "org.freedesktop.appearance"
KEY = "color-scheme"


class Portal(dbus.service.Object):
    def __init__(self, bus, scheme):
        super().__init__(bus, PATH)
        self.scheme = scheme

    @dbus.service.method(SETTINGS, in_signature="ss", out_signature="v")
    def Read(self, group, key):
        if group == GROUP and key == KEY:
            # The portal's Read wraps the value in a second variant.
            return dbus.types.UInt32(self.scheme, variant_level=2)
        raise dbus.exceptions.DBusException(
            "no setting %s %s" % (group, key),
            name="org.freedesktop.portal.Error.NotFound")

    @dbus.service.method(SETTINGS, in_signature="as", out_signature="a{sa{sv}}")
    def ReadAll(self, groups):
        return {GROUP: {KEY: dbus.types.UInt32(self.scheme)}}

    @dbus.service.signal(SETTINGS, signature="ssv")
    def SettingChanged(self, group, key, value):
        pass

    def change(self, scheme):
        self.scheme = scheme
        self.SettingChanged(GROUP, KEY, dbus.types.UInt32(scheme))
        print("changed", scheme, flush=True)


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus)
    portal = Portal(bus, int(sys.argv[1]))

    loop = GLib.MainLoop()

    def lines(source, condition):
        # Read unbuffered: several lines may come in one chunk.
        data = os.read(0, 4096)
        if not data:
            loop.quit()
            return False
        for text in data.decode().split():
            portal.change(int(text))
        return True

    GLib.io_add_watch(0, GLib.IO_IN | GLib.IO_HUP, lines)
    print("ready", flush=True)
    loop.run()
    del name, portal


if __name__ == "__main__":
    main()
