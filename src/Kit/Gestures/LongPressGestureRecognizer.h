#pragma once

#include "Kit/Gestures/GestureRecognizer.h"

#include <QTimer>

// A press held for at least minimumPressDuration without moving further than
// allowableMovement: Began when the time is up, Changed on every move after that, Ended at
// the release.
class LongPressGestureRecognizer : public GestureRecognizer
{
    Q_OBJECT

public:
    explicit LongPressGestureRecognizer(QWidget* view);

    double minimumPressDuration() const { return m_minimumPressDuration; }
    void setMinimumPressDuration(double seconds) { m_minimumPressDuration = seconds; }
    qreal allowableMovement() const { return m_allowableMovement; }
    void setAllowableMovement(qreal distance) { m_allowableMovement = distance; }

protected:
    void pressed() override;
    void moved() override;
    void released() override;
    void interrupted() override;

private:
    QTimer m_timer;
    double m_minimumPressDuration = 0.5;
    qreal m_allowableMovement = 10.0;
};
