#!/usr/bin/python3
"""Stand-ins for the services that keep a shown code readable, on a test's private bus.

    screen_services.py SERVICE...

SERVICE is "portal" (org.freedesktop.portal.Desktop's Inhibit, whose requests are closed
through org.freedesktop.portal.Request), "screensaver" (org.freedesktop.ScreenSaver's Inhibit
and UnInhibit) or "logind" (org.freedesktop.login1's Session.SetBrightness at
/org/freedesktop/login1/session/auto). Each call is printed as one line; "ready" once every
name is taken. Ends when standard input closes.
"""
import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib


def say(*words):
    print(*words, flush=True)


class Request(dbus.service.Object):
    @dbus.service.method("org.freedesktop.portal.Request", in_signature="", out_signature="")
    def Close(self):
        say("close", self.__dbus_object_path__)
        self.remove_from_connection()


class Portal(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/org/freedesktop/portal/desktop")
        self.bus = bus
        self.count = 0

    @dbus.service.method("org.freedesktop.portal.Inhibit", in_signature="sua{sv}",
                         out_signature="o", sender_keyword="sender")
    def Inhibit(self, window, flags, options, sender=None):
        self.count += 1
        path = "/org/freedesktop/portal/desktop/request/%s/inhibit%d" % (
            sender[1:].replace(".", "_"), self.count)
        Request(self.bus, path)
        say("inhibit", int(flags), str(options.get("reason", "")), path)
        return dbus.ObjectPath(path)


class ScreenSaver(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/org/freedesktop/ScreenSaver")
        self.cookie = 40

    @dbus.service.method("org.freedesktop.ScreenSaver", in_signature="ss", out_signature="u")
    def Inhibit(self, application, reason):
        self.cookie += 1
        say("screensaver-inhibit", application, reason, self.cookie)
        return dbus.UInt32(self.cookie)

    @dbus.service.method("org.freedesktop.ScreenSaver", in_signature="u", out_signature="")
    def UnInhibit(self, cookie):
        say("screensaver-uninhibit", int(cookie))


class Session(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/org/freedesktop/login1/session/auto")

    @dbus.service.method("org.freedesktop.login1.Session", in_signature="ssu", out_signature="")
    def SetBrightness(self, subsystem, name, brightness):
        say("brightness", subsystem, name, int(brightness))


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    keep = []
    for service in sys.argv[1:]:
        if service == "portal":
            keep += [dbus.service.BusName("org.freedesktop.portal.Desktop", bus), Portal(bus)]
        elif service == "screensaver":
            keep += [dbus.service.BusName("org.freedesktop.ScreenSaver", bus), ScreenSaver(bus)]
        elif service == "logind":
            keep += [dbus.service.BusName("org.freedesktop.login1", bus), Session(bus)]
    loop = GLib.MainLoop()

    def lines(source, condition):
        if not os.read(0, 4096):
            loop.quit()
            return False
        return True

    GLib.io_add_watch(0, GLib.IO_IN | GLib.IO_HUP, lines)
    say("ready")
    loop.run()
    del keep


if __name__ == "__main__":
    main()
