/*
 * Judges a swipe during the movement itself, from the total displacement since the press, so a
 * release while still Possible means that no swipe came about.
 */
#include "Kit/Gestures/SwipeGestureRecognizer.h"

#include <cmath>

SwipeGestureRecognizer::SwipeGestureRecognizer(QWidget* view, int directions)
    : GestureRecognizer(view)
    , m_directions(directions)
{}

void SwipeGestureRecognizer::moved()
{
    if (state() != State::Possible)
        return;
    if (elapsed() > kMaximumDurationMs) {
        transition(State::Failed);
        return;
    }
    const QPointF d = currentGlobal() - startGlobal();
    const qreal ax = std::abs(d.x());
    const qreal ay = std::abs(d.y());
    int direction = 0;
    // One axis must be more than twice the other: 40 across and 15 down is Right, while 40 and 25
    // is undecided and waits for further moves.
    if (ax >= kMinimumDistance && ax > 2 * ay)
        direction = d.x() > 0 ? Right : Left;
    else if (ay >= kMinimumDistance && ay > 2 * ax)
        direction = d.y() > 0 ? Down : Up;
    if (direction == 0)
        return;
    if (direction & m_directions)
        transition(State::Ended);
    else
        transition(State::Failed);
}

void SwipeGestureRecognizer::released()
{
    if (state() == State::Possible)
        transition(State::Failed);
}
