#pragma once

class ViewController;

// The screen on top of the presentation chain of the window the user works in: the
// window's root screen, or the last screen presented over it. Null without a window or
// root screen. Popups put their views into this screen.
ViewController* topViewController();
