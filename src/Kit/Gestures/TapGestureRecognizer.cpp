/*
 * Straying beyond the slop fails the tap at once, so a later release finds it no longer Possible.
 */
#include "Kit/Gestures/TapGestureRecognizer.h"

void TapGestureRecognizer::moved()
{
    if (state() == State::Possible && distanceMoved() > kSlop)
        transition(State::Failed);
}

void TapGestureRecognizer::released()
{
    if (state() == State::Possible)
        transition(State::Ended);
}
