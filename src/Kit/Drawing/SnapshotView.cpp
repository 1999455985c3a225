/*
 * Stretches a stored pixmap over the widget's current rectangle, whatever its size, and lets mouse
 * events pass through.
 */
#include "Kit/Drawing/SnapshotView.h"

#include <QPainter>

SnapshotView::SnapshotView(const QPixmap& pixmap, QWidget* parent)
    : QWidget(parent)
    , m_pixmap(pixmap)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SnapshotView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), m_pixmap);
}
