/*
 * Tracks a drag from two reference points in global coordinates: an origin, from which the
 * translation is measured, and the last move, from which the velocity is derived. The press resets
 * both, so nothing carries over from an earlier drag.
 */
#include "Kit/Gestures/PanGestureRecognizer.h"

#include <QApplication>

PanGestureRecognizer::PanGestureRecognizer(QWidget* view)
    : GestureRecognizer(view)
    , m_minimumDistance(QApplication::startDragDistance())
{}

QPointF PanGestureRecognizer::translation(const QWidget* in) const
{
    const QWidget* target = in ? in : view();
    if (!target)
        return currentGlobal() - m_origin;
    return target->mapFromGlobal(currentGlobal()) - target->mapFromGlobal(m_origin);
}

void PanGestureRecognizer::setTranslation(const QPointF& translation, const QWidget* in)
{
    const QWidget* target = in ? in : view();
    const QPointF current = target ? target->mapFromGlobal(currentGlobal()) : currentGlobal();
    // Solves translation = current - origin for the origin: with the pointer at 120 and a
    // translation of 0, the origin becomes 120 and later moves count from there.
    const QPointF origin = current - translation;
    m_origin = target ? target->mapToGlobal(origin) : origin;
}

void PanGestureRecognizer::pressed()
{
    m_origin = startGlobal();
    m_velocity = {};
    m_lastPoint = startGlobal();
    m_lastTime = 0;
}

void PanGestureRecognizer::moved()
{
    const qint64 now = elapsed();
    // Two moves within the same millisecond would divide by zero here.
    if (now > m_lastTime) {
        const QPointF instant = (currentGlobal() - m_lastPoint) * (1000.0 / (now - m_lastTime));
        // Smooths the jitter of single moves: 8 px in 16 ms is 500 px/s, and after a velocity of
        // 100 the result is 20 + 400 = 420.
        m_velocity = m_velocity * 0.2 + instant * 0.8;
    }
    m_lastPoint = currentGlobal();
    m_lastTime = now;
    if (state() == State::Possible) {
        if (distanceMoved() >= m_minimumDistance)
            transition(State::Began);
    } else if (state() == State::Began || state() == State::Changed) {
        transition(State::Changed);
    }
}

void PanGestureRecognizer::released()
{
    if (state() == State::Began || state() == State::Changed)
        transition(State::Ended);
    else if (state() == State::Possible)
        transition(State::Failed);
}
