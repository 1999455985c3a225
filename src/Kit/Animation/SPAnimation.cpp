/*
 * Turns the curve options into an easing function and leaves timing, tracks and completion to
 * ViewAnimation::run().
 */
#include "Kit/Animation/SPAnimation.h"

void SPAnimation::animate(double duration, double delay, AnimationOptions options,
                          const ViewAnimation::Animations& animations,
                          ViewAnimation::Completion completion)
{
    ViewAnimation::run(duration, delay, ViewAnimation::easing(options), animations,
                       std::move(completion));
}
