/*
 * Draws and drives a slider whose track is a colour gradient, either hues or the opacity of a base
 * colour. Painting and mouse handling share one geometry: track() gives the span the thumb's
 * centre travels, thumbCenter() maps the value onto it and valueAt() maps a pointer position back.
 * Mouse input goes through QSlider's slider position, so the usual slider signals still fire,
 * while keys are left to QSlider.
 */
#include "Kit/Controls/ColorSlider.h"

#include "Kit/Drawing/Appearance.h"
#include "Platform/Strings.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

void fillCheckerboard(QPainter& painter, const QPainterPath& shape)
{
    // Two grey squares on the diagonal of a 12 pixel tile; repeated as a brush they make a
    // checkerboard of 6 pixel cells.
    QPixmap tile(12, 12);
    tile.fill(Qt::white);
    QPainter tilePainter(&tile);
    tilePainter.fillRect(0, 0, 6, 6, QColor(204, 204, 204));
    tilePainter.fillRect(6, 6, 6, 6, QColor(204, 204, 204));
    tilePainter.end();
    painter.fillPath(shape, QBrush(tile));
}

} // namespace

ColorSlider::ColorSlider(Channel channel, QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
    , m_channel(channel)
{
    // Hue stops at 359 because 360 would be the same red as 0.
    setRange(0, channel == Channel::Hue ? 359 : 255);
    setSingleStep(1);
    setPageStep(channel == Channel::Hue ? 30 : 16);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(Strings::text(channel == Channel::Hue ? "t_hue" : "t_opacity"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QSlider::valueChanged, this, qOverload<>(&QWidget::update));
}

void ColorSlider::setBaseColor(const QColor& color)
{
    if (color == m_base)
        return;
    m_base = color;
    update();
}

QSize ColorSlider::sizeHint() const
{
    return {288, 44};
}

QSize ColorSlider::minimumSizeHint() const
{
    return {88, 44};
}

QRectF ColorSlider::track() const
{
    const qreal top = (height() - trackHeight) / 2.0;
    // Inset by the thumb's radius so the thumb's disc stays inside the widget at both ends: at
    // width 288 the track runs from 13 to 275. The width is at least 1 because valueAt() divides
    // by it.
    return QRectF(thumbRadius, top, std::max(1, width() - 2 * thumbRadius), trackHeight);
}

QPointF ColorSlider::thumbCenter() const
{
    const QRectF area = track();
    const qreal fraction =
        maximum() > minimum() ? qreal(value() - minimum()) / (maximum() - minimum()) : 0.0;
    return {area.left() + fraction * area.width(), area.center().y()};
}

int ColorSlider::valueAt(qreal x) const
{
    const QRectF area = track();
    // Clamped, so a drag past either end holds the end value. For opacity at width 288, x = 144
    // gives 131 / 262 = 0.5, and 127.5 rounds to 128.
    const qreal fraction = std::clamp((x - area.left()) / area.width(), 0.0, 1.0);
    return minimum() + qRound(fraction * (maximum() - minimum()));
}

void ColorSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = track();
    QPainterPath shape;
    // The painted bar reaches 11 pixels past the travel on both sides, but the gradient spans the
    // travel alone, so the colour under the thumb's centre is that of its value.
    shape.addRoundedRect(area.adjusted(-thumbRadius + 2, 0, thumbRadius - 2, 0), trackHeight / 2.0,
                         trackHeight / 2.0);
    QLinearGradient gradient(area.topLeft(), area.topRight());
    if (m_channel == Channel::Hue) {
        // Thirteen stops, 30 degrees apart. The last wraps to hue 0, as fromHsv() takes no hue
        // above 359.
        for (int hue = 0; hue <= 360; hue += 30)
            gradient.setColorAt(hue / 360.0, QColor::fromHsv(hue % 360, 255, 255));
    } else {
        fillCheckerboard(painter, shape);
        QColor clear = m_base;
        clear.setAlpha(0);
        QColor opaque = m_base;
        opaque.setAlpha(255);
        gradient.setColorAt(0, clear);
        gradient.setColorAt(1, opaque);
    }
    painter.fillPath(shape, gradient);
    painter.setPen(QPen(Appearance::separator(this), 1));
    painter.drawPath(shape);

    const QPointF center = thumbCenter();
    QColor fill = m_channel == Channel::Hue ? QColor::fromHsv(value() % 360, 255, 255) : m_base;
    if (m_channel == Channel::Alpha)
        fill.setAlpha(value());
    painter.setPen(QPen(QColor(0, 0, 0, 60), 1));
    painter.setBrush(Qt::white);
    painter.drawEllipse(center, thumbRadius, thumbRadius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(center, thumbRadius - 4, thumbRadius - 4);
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawEllipse(center, thumbRadius + 3, thumbRadius + 3);
    }
}

void ColorSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QSlider::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // Down before moving, because QAbstractSlider emits sliderMoved only while the slider is down.
    setSliderDown(true);
    setSliderPosition(valueAt(event->position().x()));
    event->accept();
}

void ColorSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        QSlider::mouseMoveEvent(event);
        return;
    }
    setSliderPosition(valueAt(event->position().x()));
    event->accept();
}

void ColorSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isSliderDown()) {
        setSliderDown(false);
        event->accept();
        return;
    }
    QSlider::mouseReleaseEvent(event);
}
