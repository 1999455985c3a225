/*
 * Each call appends text to the one events list, which nothing here clears, so a test empties it
 * between checks.
 */
#include "fakes/Platform/RecordingHapticFeedback.h"

void RecordingHapticFeedback::prepare()
{
    events << QStringLiteral("prepare");
}

void RecordingHapticFeedback::impact(double intensity)
{
    // The default number format drops trailing zeros: 1.0 gives "impact 1", 0.5 gives "impact
    // 0.5".
    events << QStringLiteral("impact %1").arg(intensity);
}

void RecordingHapticFeedback::notify(HapticNotificationType type)
{
    // Without a default case, a value outside these three records nothing.
    switch (type) {
    case HapticNotificationType::success:
        events << QStringLiteral("notify success");
        break;
    case HapticNotificationType::warning:
        events << QStringLiteral("notify warning");
        break;
    case HapticNotificationType::error:
        events << QStringLiteral("notify error");
        break;
    }
}
