#pragma once

#include "Kit/Animation/ViewAnimation.h"

// A timed view animation with a curve from the options.
class SPAnimation
{
public:
    static void animate(double duration, double delay, AnimationOptions options,
                        const ViewAnimation::Animations& animations = {},
                        ViewAnimation::Completion completion = {});
};
