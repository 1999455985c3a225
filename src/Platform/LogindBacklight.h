#pragma once

#include "Platform/Backlight.h"

#include <optional>

// A backlight device of the backlight folder ("brightness", "max_brightness"), set through
// logind's Session.SetBrightness on the system bus, which lets the session's user set it
// without writing to /sys.
class LogindBacklight : public Backlight
{
public:
    explicit LogindBacklight(const QString& folder);
    ~LogindBacklight() override;

    // The device's name in the folder; empty when there is none.
    QString device() const { return m_device; }

    bool raiseToFull() override;
    void restore() override;

private:
    bool setBrightness(uint value);

    QString m_folder;
    QString m_device;
    std::optional<uint> m_before;
};
