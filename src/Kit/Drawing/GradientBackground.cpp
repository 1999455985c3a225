/*
 * Fills a rectangle with a linear gradient: endPoints() turns the direction code into two points
 * of the rectangle, and paint() spreads the colours between them. image() runs the same painting
 * into a picture of its own.
 */
#include "Kit/Drawing/GradientBackground.h"

#include <QLinearGradient>
#include <QPainter>

GradientBackground::GradientBackground(const QList<QColor>& colors, int direction)
    : m_colors(colors)
    , m_direction(direction)
{}

QPair<QPointF, QPointF> GradientBackground::endPoints(const QRectF& r, int code)
{
    switch (code) {
    case 1:
        return {r.bottomLeft(), r.topLeft()};
    case 2:
        return {r.topLeft(), r.topRight()};
    case 3:
        return {r.topRight(), r.topLeft()};
    case 4:
        return {r.bottomLeft(), r.topRight()};
    case 5:
        return {r.topLeft(), r.bottomRight()};
    case 6:
        return {r.topRight(), r.bottomLeft()};
    case 7:
        return {r.bottomRight(), r.topLeft()};
    default:
        return {r.topLeft(), r.bottomLeft()};
    }
}

void GradientBackground::paint(QPainter* painter, const QRectF& rect) const
{
    if (m_colors.isEmpty() || rect.isEmpty())
        return;
    // One colour is filled flat, which also keeps the division by size - 1 below from dividing by
    // zero.
    if (m_colors.size() == 1) {
        painter->fillRect(rect, m_colors.first());
        return;
    }
    const auto [start, end] = endPoints(rect, m_direction);
    QLinearGradient gradient(start, end);
    // Three colours land at 0, 0.5 and 1.
    for (int i = 0; i < m_colors.size(); ++i)
        gradient.setColorAt(qreal(i) / (m_colors.size() - 1), m_colors[i]);
    painter->fillRect(rect, gradient);
}

QImage GradientBackground::image(const QSize& size) const
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and translucent colours would blend with them.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(&painter, QRectF(image.rect()));
    return image;
}
