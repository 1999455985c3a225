#pragma once

#include <QStringList>

// The interfaces the Wayland compositor this application runs on offers (the names of the
// registry's globals). Empty when the application does not run on Wayland.
class WaylandGlobals
{
public:
    static QStringList offered();
};
