#pragma once

class QWidget;

// The main window's size and position, kept in the settings from one start to the next.
class WindowGeometry
{
public:
    // Before the window is shown. A saved position that lies on no screen any more (a monitor
    // was unplugged) gives the saved size, centred on the primary screen.
    static void restore(QWidget* window);
    static void save(const QWidget* window);
};
