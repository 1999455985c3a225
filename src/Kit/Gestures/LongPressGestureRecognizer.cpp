/*
 * A one-shot timer started at the press decides the gesture: its timeout begins it while still
 * Possible, whereas straying too far or releasing first stops the timer and fails it.
 */
#include "Kit/Gestures/LongPressGestureRecognizer.h"

#include <cmath>

LongPressGestureRecognizer::LongPressGestureRecognizer(QWidget* view)
    : GestureRecognizer(view)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this]() {
        if (isTracking() && state() == State::Possible)
            transition(State::Began);
    });
}

void LongPressGestureRecognizer::pressed()
{
    // The duration is in seconds and the timer takes milliseconds: 0.5 becomes 500.
    m_timer.start(int(std::lround(m_minimumPressDuration * 1000)));
}

void LongPressGestureRecognizer::moved()
{
    // The movement limit counts only during the wait; once begun, the pointer may travel any
    // distance.
    if (state() == State::Possible) {
        if (distanceMoved() > m_allowableMovement) {
            m_timer.stop();
            transition(State::Failed);
        }
    } else if (state() == State::Began || state() == State::Changed) {
        transition(State::Changed);
    }
}

void LongPressGestureRecognizer::released()
{
    m_timer.stop();
    if (state() == State::Began || state() == State::Changed)
        transition(State::Ended);
    else if (state() == State::Possible)
        transition(State::Failed);
}

void LongPressGestureRecognizer::interrupted()
{
    m_timer.stop();
    GestureRecognizer::interrupted();
}
