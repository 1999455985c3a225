#pragma once

#include "Platform/Backlight.h"
#include "Platform/IdleInhibitor.h"

#include <QObject>
#include <memory>

// Keeps the screen readable while a code is shown to a scanner: the session kept from going
// idle and, on a phone, the backlight at full brightness. Everything is given back by stop()
// or when the keeper goes.
class ScreenKeeper : public QObject
{
    Q_OBJECT

public:
    // The session's inhibitor and backlight when none are given.
    explicit ScreenKeeper(QObject* parent = nullptr, std::unique_ptr<IdleInhibitor> inhibitor = {},
                          std::unique_ptr<Backlight> backlight = {});
    ~ScreenKeeper() override;

    // `fullBrightness`: raise the backlight too (phones, where the shown code is held out at
    // arm's length to a scanner in daylight).
    void start(bool fullBrightness);
    void stop();

    bool isKeepingAwake() const;
    bool isBright() const { return m_bright; }

private:
    std::unique_ptr<IdleInhibitor> m_inhibitor;
    std::unique_ptr<Backlight> m_backlight;
    bool m_bright = false;
};
