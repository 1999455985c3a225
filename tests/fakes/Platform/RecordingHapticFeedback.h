#pragma once

#include "Platform/HapticFeedback.h"

#include <QStringList>

// A haptic backend for tests: records every signal as a line of text ("prepare",
// "impact 1", "notify warning"), in the order given.
class RecordingHapticFeedback : public HapticFeedback
{
public:
    void prepare() override;
    void impact(double intensity) override;
    void notify(HapticNotificationType type) override;

    QStringList events;
};
