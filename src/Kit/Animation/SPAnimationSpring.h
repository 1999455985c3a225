#pragma once

#include "Kit/Animation/ViewAnimation.h"

// A view animation that follows a damped spring (see SpringCurve). The curve options do
// not apply: the spring is the curve.
class SPAnimationSpring
{
public:
    static void animate(double duration, double delay, double dampingRatio, double initialVelocity,
                        AnimationOptions options, const ViewAnimation::Animations& animations = {},
                        ViewAnimation::Completion completion = {});
};
