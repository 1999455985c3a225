/*
 * Paints a dim layer with a numbered box for each outline, and turns clicks and keys into picked()
 * or cancelled(). The order of the list given to setMarks() ties it together: markAt() returns an
 * index into it, the badge shows that index plus one, and picked() carries it to the owner. The
 * view only emits; it neither hides itself nor clears the marks afterwards.
 */
#include "Views/QRCodePickerView.h"

#include "Kit/Drawing/AppColors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

QRCodePickerView::QRCodePickerView(QWidget* parent)
    : QWidget(parent)
{
    // A plain QWidget takes no focus by click or Tab, and keyPressEvent() needs the focus.
    setFocusPolicy(Qt::StrongFocus);
}

void QRCodePickerView::setMarks(const QList<QPolygonF>& marks)
{
    m_marks = marks;
    update();
}

int QRCodePickerView::markAt(const QPointF& point) const
{
    int best = -1;
    qreal bestArea = 0;
    for (int i = 0; i < m_marks.size(); ++i) {
        // A little slack around thin linear codes keeps them easy to hit.
        const QRectF bounds = m_marks[i].boundingRect().adjusted(-8, -8, 8, 8);
        if (!m_marks[i].containsPoint(point, Qt::OddEvenFill) && !bounds.contains(point))
            continue;
        const qreal area = bounds.width() * bounds.height();
        // The smaller padded box wins, so the inner of two nested marks is found: 20 by 20 pads to
        // 36 by 36, or 1296, and beats 100 by 100, which pads to 13456. On a tie the lower index
        // stays.
        if (best < 0 || area < bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

void QRCodePickerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0, 0, 0, 90));
    const QColor accent = AppColors::accentBlue();
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    for (int i = 0; i < m_marks.size(); ++i) {
        const QRectF bounds = m_marks[i].boundingRect().adjusted(-4, -4, 4, 4);
        QPainterPath path;
        path.addRoundedRect(bounds, 8, 8);
        painter.fillPath(path, QColor(accent.red(), accent.green(), accent.blue(), 60));
        painter.setPen(QPen(accent, 3));
        painter.drawPath(path);
        // Numbered badges say which one Return takes.
        const QRectF badge(bounds.topLeft() - QPointF(12, 12), QSizeF(24, 24));
        painter.setBrush(accent);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(badge);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, QString::number(i + 1));
        // Without this reset the next round's drawPath() would fill its box with the solid accent
        // colour.
        painter.setBrush(Qt::NoBrush);
    }
}

void QRCodePickerView::mouseReleaseEvent(QMouseEvent* event)
{
    const int index = markAt(event->position());
    if (index >= 0)
        emit picked(index);
}

void QRCodePickerView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_marks.isEmpty())
            emit picked(0);
        return;
    case Qt::Key_Escape:
        emit cancelled();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
