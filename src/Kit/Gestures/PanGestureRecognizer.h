#pragma once

#include "Kit/Gestures/GestureRecognizer.h"

#include <QElapsedTimer>

// A drag: Began once the pointer has moved minimumDistance from the press, Changed on
// every further move, Ended at the release.
class PanGestureRecognizer : public GestureRecognizer
{
    Q_OBJECT

public:
    explicit PanGestureRecognizer(QWidget* view);

    qreal minimumDistance() const { return m_minimumDistance; }
    void setMinimumDistance(qreal distance) { m_minimumDistance = distance; }

    // Movement since the press (or since the last setTranslation), in the coordinates of
    // `in` (the view when null).
    QPointF translation(const QWidget* in = nullptr) const;
    void setTranslation(const QPointF& translation, const QWidget* in = nullptr);
    // Pixels per second over the latest moves.
    QPointF velocity() const { return m_velocity; }

protected:
    void pressed() override;
    void moved() override;
    void released() override;

private:
    qreal m_minimumDistance;
    QPointF m_origin;
    QPointF m_velocity;
    QPointF m_lastPoint;
    qint64 m_lastTime = 0;
};
