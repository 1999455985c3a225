#!/usr/bin/python3
"""A stand-in for the desktop portal's Camera interface on a test's private session bus.

    camera_portal.py ANSWER PIPEWIRE_SOCKET [PRESENCE_DELAY_MS]

ANSWER is what AccessCamera's Request answers: 0 (granted), 1 (refused), 2 (ended), or
"never" (no Response at all). OpenPipeWireRemote hands out a new connection to PIPEWIRE_SOCKET.
IsCameraPresent is answered after PRESENCE_DELAY_MS (default 0).
Prints "ready" once the name is taken.
"""
import socket
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

CAMERA = "org.freedesktop.portal.Camera"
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
    def __init__(self, bus, answer, socket_path, presence_delay_ms=0):
        super().__init__(bus, PATH)
        self.presence_delay_ms = presence_delay_ms
        self.bus = bus
        self.answer = answer
        self.socket_path = socket_path
        self.requests = []

    @dbus.service.method(CAMERA, in_signature="a{sv}", out_signature="o",
                         sender_keyword="sender")
    def AccessCamera(self, options, sender=None):
        token = str(options.get("handle_token", "t"))
        path = "%s/request/%s/%s" % (PATH, sender[1:].replace(".", "_"), token)
        request = Request(self.bus, path)
        self.requests.append(request)
        print("AccessCamera", flush=True)
        if self.answer != "never":
            code = int(self.answer)
            GLib.timeout_add(10, lambda: (request.Response(dbus.UInt32(code), {}), False)[1])
        return dbus.ObjectPath(path)

    @dbus.service.method(CAMERA, in_signature="a{sv}", out_signature="h")
    def OpenPipeWireRemote(self, options):
        print("OpenPipeWireRemote", flush=True)
        connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        connection.connect(self.socket_path)
        fd = dbus.types.UnixFd(connection.fileno())
        connection.close()
        return fd

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v",
                         async_callbacks=("reply", "error"))
    def Get(self, interface, name, reply=None, error=None):
        if interface == CAMERA and name == "IsCameraPresent":
            GLib.timeout_add(self.presence_delay_ms,
                             lambda: (reply(dbus.Boolean(True)), False)[1])
            return
        if interface == CAMERA and name == "version":
            reply(dbus.UInt32(1))
            return
        error(dbus.exceptions.DBusException("no property " + name,
                                            name="org.freedesktop.DBus.Error.InvalidArgs"))

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {"IsCameraPresent": dbus.Boolean(True), "version": dbus.UInt32(1)}


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus)
    delay = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    portal = Portal(bus, sys.argv[1], sys.argv[2], delay)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del name, portal


if __name__ == "__main__":
    main()
