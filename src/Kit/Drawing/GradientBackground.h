#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>

class QPainter;

// Linear gradients for button backgrounds. The colours run evenly spaced in a direction
// given by a code:
//   0 top to bottom          1 bottom to top
//   2 left to right          3 right to left
//   4 bottom-left to top-right   5 top-left to bottom-right
//   6 top-right to bottom-left   7 bottom-right to top-left
// Code 5 (top-left to bottom-right) is the one the application's buttons use: the first
// colour lights the upper left, the second shades the lower right.
class GradientBackground
{
public:
    GradientBackground() = default;
    GradientBackground(const QList<QColor>& colors, int direction);

    QList<QColor> colors() const { return m_colors; }
    int direction() const { return m_direction; }
    bool isValid() const { return !m_colors.isEmpty(); }

    void paint(QPainter* painter, const QRectF& rect) const;
    QImage image(const QSize& size) const;

    // Start and end points of direction `code` over `rect` (unknown codes: top to bottom).
    static QPair<QPointF, QPointF> endPoints(const QRectF& rect, int code);

    bool operator==(const GradientBackground& other) const = default;

private:
    QList<QColor> m_colors;
    int m_direction = 0;
};
