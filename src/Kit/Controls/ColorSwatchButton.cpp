/*
 * Paints a colour as a disc on a checkable button and turns a click into colorChosen with the
 * colour held at that moment. The painting goes from back to front: checkerboard, colour, outline,
 * rings and the pressed shade.
 */
#include "Kit/Controls/ColorSwatchButton.h"

#include "Kit/Drawing/Appearance.h"

#include <QPainter>
#include <QPainterPath>

ColorSwatchButton::ColorSwatchButton(const QColor& color, QWidget* parent)
    : QAbstractButton(parent)
    , m_color(color)
{
    setFixedSize(side, side);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { Q_EMIT colorChosen(m_color); });
}

void ColorSwatchButton::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void ColorSwatchButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of 7 leaves a 30 pixel disc in the 44 pixel button, with room around it for the
    // checked ring, 3 pixels from the edge, and the focus ring, 1 pixel from it.
    const QRectF circle = QRectF(rect()).adjusted(7, 7, -7, -7);
    QPainterPath shape;
    shape.addEllipse(circle);
    if (m_color.alpha() < 255) {
        painter.save();
        painter.setClipPath(shape);
        painter.fillRect(circle, Qt::white);
        const int cell = 6;
        for (int y = 0; y * cell < circle.height(); ++y) {
            // Odd rows start one cell in, so grey cells alternate with the white beneath; the clip
            // trims them to the disc.
            for (int x = (y % 2); x * cell < circle.width(); x += 2)
                painter.fillRect(
                    QRectF(circle.left() + x * cell, circle.top() + y * cell, cell, cell),
                    QColor(204, 204, 204));
        }
        painter.restore();
    }
    painter.fillPath(shape, m_color);
    painter.setPen(QPen(Appearance::separator(this), 1));
    painter.drawPath(shape);
    if (isChecked()) {
        painter.setPen(QPen(Appearance::label(this), 2));
        painter.drawEllipse(circle.adjusted(-4, -4, 4, 4));
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    if (isDown())
        painter.fillPath(shape, QColor(0, 0, 0, 50));
}
