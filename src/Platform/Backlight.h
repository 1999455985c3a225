#pragma once

#include <QString>
#include <memory>

// The screen's backlight, raised to full while a code is shown to a scanner and put back as
// it was afterwards.
class Backlight
{
public:
    virtual ~Backlight() = default;

    // Full brightness, keeping the brightness before; false when there is no backlight or it
    // cannot be set.
    virtual bool raiseToFull() = 0;
    // The brightness before raiseToFull; does nothing when nothing was raised.
    virtual void restore() = 0;

    // The backlight folder: GLIMMET_BACKLIGHT_DIR when set, else /sys/class/backlight.
    static QString folder();
    // The session's backlight: set through logind, read from the backlight folder.
    static std::unique_ptr<Backlight> session();
};
