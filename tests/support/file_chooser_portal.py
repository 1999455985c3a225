#!/usr/bin/python3
"""A stand-in for the desktop portal's FileChooser interface on a test's private session bus.

    file_chooser_portal.py ANSWER [FOLDER]

OpenFile's Request answers ANSWER: 0 (chosen: FOLDER as its one uri), 1 (cancelled) or 2
(ended). Each call's title and options are printed, one line a call. Prints "ready" once the
name is taken.
"""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

CHOOSER = "org.freedesktop.portal.FileChooser"
REQUEST = "org.freedesktop.portal.Request"
PATH = "/org/freedesktop/portal/desktop"


class Request(dbus.service.Object):
    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, response, results):
        pass

    @dbus.service.method(REQUEST)
    def Close(self):
        self.remove_from_connection()


class Portal(dbus.service.Object):
    def __init__(self, bus, answer, folder):
        super().__init__(bus, PATH)
        self.bus = bus
        self.answer = answer
        self.folder = folder
        self.requests = []

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface == CHOOSER and name == "version":
            return dbus.UInt32(3, variant_level=1)
        raise dbus.exceptions.DBusException("no such property",
                                            name="org.freedesktop.DBus.Error.InvalidArgs")

    @dbus.service.method(CHOOSER, in_signature="ssa{sv}", out_signature="o",
                         sender_keyword="sender")
    def OpenFile(self, parent, title, options, sender=None):
        token = str(options.get("handle_token", "t"))
        path = "%s/request/%s/%s" % (PATH, sender[1:].replace(".", "_"), token)
        request = Request(self.bus, path)
        self.requests.append(request)
        current = bytes(options.get("current_folder", b"")).rstrip(b"\0").decode()
        print("OpenFile title=%s directory=%s current=%s" %
              (title, bool(options.get("directory", False)), current), flush=True)
        results = {}
        if self.answer == 0:
            results["uris"] = dbus.Array(["file://" + self.folder], signature="s")
        GLib.idle_add(lambda: request.Response(dbus.UInt32(self.answer),
                                               dbus.Dictionary(results, signature="sv")) and False)
        return dbus.ObjectPath(path)


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Portal(bus, int(sys.argv[1]), sys.argv[2] if len(sys.argv) > 2 else "")
    name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del portal, name


if __name__ == "__main__":
    main()
