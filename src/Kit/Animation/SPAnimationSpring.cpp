/*
 * Runs a view animation with a SpringCurve as its easing function.
 */
#include "Kit/Animation/SPAnimationSpring.h"

#include "Kit/Animation/SpringCurve.h"

void SPAnimationSpring::animate(double duration, double delay, double dampingRatio,
                                double initialVelocity, AnimationOptions options,
                                const ViewAnimation::Animations& animations,
                                ViewAnimation::Completion completion)
{
    Q_UNUSED(options);
    // The curve is captured by value below, because the easing is still called after this function
    // has returned.
    const SpringCurve curve(duration, dampingRatio, initialVelocity);
    ViewAnimation::run(
        duration, delay, [curve](qreal progress) { return curve.valueAt(progress); }, animations,
        std::move(completion));
}
