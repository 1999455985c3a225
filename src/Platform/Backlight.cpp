/*
 * Chooses the folder the backlight is read from and builds the logind-backed backlight on it.
 */
#include "Platform/Backlight.h"

#include "Platform/LogindBacklight.h"

QString Backlight::folder()
{
    const QString set = qEnvironmentVariable("GLIMMET_BACKLIGHT_DIR");
    return set.isEmpty() ? QStringLiteral("/sys/class/backlight") : set;
}

std::unique_ptr<Backlight> Backlight::session()
{
    return std::make_unique<LogindBacklight>(folder());
}
