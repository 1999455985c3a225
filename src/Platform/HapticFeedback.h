#pragma once

#include <memory>

// Notification kinds with the raw values the rest of the application uses.
enum class HapticNotificationType
{
    success = 0,
    warning = 1,
    error = 2,
};

// The device's haptic feedback. Screens never use it directly: MBHapticManager does,
// after checking the user's switch.
class HapticFeedback
{
public:
    virtual ~HapticFeedback();

    // Warms the actuator up so that the next signal comes without delay.
    virtual void prepare() = 0;
    // A short tap; intensity from 0 (faint) to 1 (full light tap).
    virtual void impact(double intensity) = 0;
    virtual void notify(HapticNotificationType type) = 0;

    // The backend of this system. Desktops have no actuator, so it is silent.
    static std::unique_ptr<HapticFeedback> createDefault();
};

// A backend that gives no signal at all (desktops, or systems without a vibrator).
class SilentHapticFeedback : public HapticFeedback
{
public:
    void prepare() override {}
    void impact(double) override {}
    void notify(HapticNotificationType) override {}
};
