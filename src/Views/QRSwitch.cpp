/*
 * Paints an on/off switch from the checked state that QAbstractButton keeps, so toggling and its
 * signals stay with the base class and a new state or tint needs nothing more than a repaint.
 */
#include "Views/QRSwitch.h"

#include "Kit/Drawing/Appearance.h"

#include <QPainter>

QRSwitch::QRSwitch(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void QRSwitch::setOnTintColor(const QColor& color)
{
    m_onTint = color;
    update();
}

void QRSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(QPointF(0, 0), QSizeF(sizeHint()))
                             .translated((width() - sizeHint().width()) / 2.0,
                                         (height() - sizeHint().height()) / 2.0);
    const qreal radius = track.height() / 2;
    const bool dark = Appearance::isDark(this);
    const QColor off = dark ? QColor(57, 57, 61) : QColor(229, 229, 234);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? m_onTint : off);
    if (!isEnabled())
        painter.setOpacity(0.5);
    painter.drawRoundedRect(track, radius, radius);
    const qreal inset = 2;
    const qreal knob = track.height() - 2 * inset;
    // QRectF::right() is left plus width, with no pixel taken off. At the hinted size of 51 × 31
    // the knob is 31 - 2 * 2 = 27 wide, so its left edge lies at 51 - 2 - 27 = 22 when on and at 2
    // when off.
    const qreal x = isChecked() ? track.right() - inset - knob : track.left() + inset;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + inset, knob, knob));
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRoundedRect(track.adjusted(-1, -1, 1, 1), radius + 1, radius + 1);
    }
}
