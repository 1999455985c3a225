#pragma once

// A phone's shell (Phosh, Plasma Mobile): it decides the window's size and draws no title
// bar, and the window's own bars are its top.
class PhoneShell
{
public:
    static bool running();
    // Before the application object is made: inside a phone shell Qt's Wayland plugin draws
    // no title bar of its own. Elsewhere Qt asks for the compositor's decorations where it
    // offers them (xdg-decoration) and draws its own otherwise.
    static void prepareWindowSystem();
};
