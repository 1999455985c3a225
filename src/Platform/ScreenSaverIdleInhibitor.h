#pragma once

#include "Platform/IdleInhibitor.h"

#include <optional>

// The screen saver's Inhibit and UnInhibit (org.freedesktop.ScreenSaver) on the session bus,
// which desktops without the portal's Inhibit interface offer.
class ScreenSaverIdleInhibitor : public IdleInhibitor
{
public:
    ScreenSaverIdleInhibitor() = default;
    ~ScreenSaverIdleInhibitor() override;

    bool inhibit(const QString& reason) override;
    void release() override;
    bool isInhibiting() const override { return m_cookie.has_value(); }

private:
    std::optional<uint> m_cookie;
};
