#pragma once

#include "Platform/HapticFeedback.h"

#include <memory>

// The application's haptic signals. Every operation first reads the user's switch
// ("com.veltrop.mossfern.haptic.off" in the settings) and does nothing while it is on.
// Main thread only.
class MBHapticManager
{
public:
    // The one manager, created (and its feedback prepared) on first use.
    static MBHapticManager& shared();

    // Reads and writes the settings on every call, so a change takes effect at once.
    bool hapticOff() const;
    void setHapticOff(bool off);

    // A light tap, as for a button press.
    void impact();
    // A fainter tap (intensity 0.2).
    void softImpact();
    void success();
    void error();
    void notify(HapticNotificationType type);
    // A warning notification after `seconds`, given on the main thread. The switch is read
    // now; nothing is scheduled while haptics are off.
    void warning(double after);

    // Replaces the feedback backend (tests, or a platform with an actuator); the new
    // backend is prepared at once.
    void setFeedback(std::shared_ptr<HapticFeedback> feedback);
    HapticFeedback& feedback() const { return *m_feedback; }

private:
    MBHapticManager();

    // One backend plays both the impact and the notification signals.
    std::shared_ptr<HapticFeedback> m_feedback;
};
