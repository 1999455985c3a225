#pragma once

#include "Kit/Gestures/GestureRecognizer.h"

// A quick flick in one direction: recognised (Ended) as soon as the pointer has travelled
// minimumDistance mostly along the direction within maximumDuration of the press.
class SwipeGestureRecognizer : public GestureRecognizer
{
    Q_OBJECT

public:
    enum Direction
    {
        Right = 0x1,
        Left = 0x2,
        Up = 0x4,
        Down = 0x8,
    };

    SwipeGestureRecognizer(QWidget* view, int directions);

    int directions() const { return m_directions; }
    void setDirections(int directions) { m_directions = directions; }

    static constexpr qreal kMinimumDistance = 30.0;
    static constexpr qint64 kMaximumDurationMs = 500;

protected:
    void pressed() override {}
    void moved() override;
    void released() override;

private:
    int m_directions;
};
