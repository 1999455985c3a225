/*
 * Hands out the silent backend, so callers need no null check.
 */
#include "Platform/HapticFeedback.h"

HapticFeedback::~HapticFeedback() = default;

std::unique_ptr<HapticFeedback> HapticFeedback::createDefault()
{
    return std::make_unique<SilentHapticFeedback>();
}
