/*
 * Shows the shades of one hue, with saturation growing to the right and value growing upwards, and
 * lets the user pick a point by mouse or arrow keys. The fill, the marker and the accessible
 * description all derive from the stored hue, saturation and value. Mouse positions are converted
 * by moveTo and keys give steps; both end in edit, which clamps, stores through setPoint and emits
 * pointEdited. setHue and setPoint emit nothing themselves, so an owner can set values from code
 * without hearing them back as edits.
 */
#include "Kit/Controls/SaturationValueSquare.h"

#include "Kit/Drawing/Appearance.h"
#include "Platform/Strings.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal cornerRadius = 10;
constexpr qreal markerRadius = 11;
} // namespace

SaturationValueSquare::SaturationValueSquare(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(Strings::text("t_color_field"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Layouts ask for heightForWidth only when the size policy carries this flag.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    updateDescription();
}

void SaturationValueSquare::setHue(int hue)
{
    // The hue stops at the ends and does not wrap: 360 becomes 359, not 0.
    hue = std::clamp(hue, 0, 359);
    if (hue == m_hue)
        return;
    m_hue = hue;
    update();
}

void SaturationValueSquare::setPoint(int saturation, int value)
{
    saturation = std::clamp(saturation, 0, 255);
    value = std::clamp(value, 0, 255);
    if (saturation == m_saturation && value == m_value)
        return;
    m_saturation = saturation;
    m_value = value;
    updateDescription();
    update();
}

QSize SaturationValueSquare::sizeHint() const
{
    return {288, heightForWidth(288)};
}

QSize SaturationValueSquare::minimumSizeHint() const
{
    return {120, 120};
}

// The limits take over at both ends: a width of 288 gives 172, 200 gives 140 instead of 120, and
// 500 gives 280 instead of 300.
int SaturationValueSquare::heightForWidth(int width) const
{
    // Wide rather than square on a phone, so the sliders and the swatches stay in view.
    return std::clamp(int(width * 0.6), 140, 280);
}

QRectF SaturationValueSquare::field() const
{
    // Inset by the ring's radius, so the ring stays whole at the edges.
    return QRectF(rect()).adjusted(markerRadius, markerRadius, -markerRadius, -markerRadius);
}

QPointF SaturationValueSquare::markerCenter() const
{
    // The inverse of moveTo: in a field 266 wide that starts at 11, a saturation of 51 lies at
    // 64.2. Value is turned round because y grows downwards while the brightest shades are at the
    // top.
    const QRectF area = field();
    return {area.left() + area.width() * m_saturation / 255.0,
            area.top() + area.height() * (255 - m_value) / 255.0};
}

void SaturationValueSquare::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = field();
    QPainterPath shape;
    shape.addRoundedRect(area, cornerRadius, cornerRadius);
    // Three fills build up the HSV field: the pure hue, white fading out to the right, then black
    // growing downwards. Black has to come last, or the bottom edge would not be black at every
    // saturation.
    painter.fillPath(shape, QColor::fromHsv(m_hue, 255, 255));
    QLinearGradient whiteToHue(area.topLeft(), area.topRight());
    whiteToHue.setColorAt(0, Qt::white);
    whiteToHue.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillPath(shape, whiteToHue);
    QLinearGradient clearToBlack(area.topLeft(), area.bottomLeft());
    clearToBlack.setColorAt(0, QColor(0, 0, 0, 0));
    clearToBlack.setColorAt(1, Qt::black);
    painter.fillPath(shape, clearToBlack);
    painter.setPen(QPen(Appearance::separator(this), 1));
    painter.drawPath(shape);

    const QPointF center = markerCenter();
    painter.setBrush(QColor::fromHsv(m_hue, m_saturation, m_value));
    painter.setPen(QPen(Qt::white, 3));
    painter.drawEllipse(center, markerRadius - 2, markerRadius - 2);
    // With the brush still set, the larger circles would be filled and cover the white ring.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0, 90), 1));
    painter.drawEllipse(center, markerRadius, markerRadius);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawEllipse(center, markerRadius + 3, markerRadius + 3);
    }
}

void SaturationValueSquare::moveTo(const QPointF& position)
{
    const QRectF area = field();
    // The lower bound of 1 avoids a division by zero when the widget is no wider than its inset.
    // Clamping lets a drag leave the field while the marker stays at the edge.
    const qreal x =
        std::clamp((position.x() - area.left()) / std::max(1.0, area.width()), 0.0, 1.0);
    const qreal y =
        std::clamp((position.y() - area.top()) / std::max(1.0, area.height()), 0.0, 1.0);
    // A position a quarter of the way down gives a value of 191.
    edit(qRound(x * 255), qRound((1 - y) * 255));
}

void SaturationValueSquare::edit(int saturation, int value)
{
    saturation = std::clamp(saturation, 0, 255);
    value = std::clamp(value, 0, 255);
    // Compared after clamping, so a key press that pushes against an edge, such as Right at
    // saturation 255, emits nothing.
    if (saturation == m_saturation && value == m_value)
        return;
    setPoint(saturation, value);
    Q_EMIT pointEdited(m_saturation, m_value);
}

void SaturationValueSquare::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    moveTo(event->position());
}

void SaturationValueSquare::mouseMoveEvent(QMouseEvent* event)
{
    // A move event carries no single button, so the held ones are tested.
    if (event->buttons() & Qt::LeftButton)
        moveTo(event->position());
}

void SaturationValueSquare::keyPressEvent(QKeyEvent* event)
{
    const int delta = event->modifiers() & Qt::ShiftModifier ? largeStep : step;
    switch (event->key()) {
    case Qt::Key_Left:
        edit(m_saturation - delta, m_value);
        break;
    case Qt::Key_Right:
        edit(m_saturation + delta, m_value);
        break;
    case Qt::Key_Up:
        edit(m_saturation, m_value + delta);
        break;
    case Qt::Key_Down:
        edit(m_saturation, m_value - delta);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Arrow keys are accepted even when the point is already at the edge, so they do not go on to
    // the parent; other keys have returned above.
    event->accept();
}

// Runs in the constructor and after each change of the point; a saturation of 128 reads as 50.
void SaturationValueSquare::updateDescription()
{
    // Screen readers say where the point is, as percentages.
    setAccessibleDescription(Strings::text("t_color_field_value")
                                 .arg(qRound(m_saturation * 100 / 255.0))
                                 .arg(qRound(m_value * 100 / 255.0)));
}
