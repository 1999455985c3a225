/*
 * Draws one table row, fades its fill for highlight and selection, and turns left-button mouse
 * input into press, cancel and click calls on the owning table. setHighlighted and setSelected
 * both end in one fill level, which paintEvent uses as the opacity of the selection colour. The
 * mouse handlers share a pressed flag: a press sets it, and a long drag or the release clears it.
 * While no table is set, mouse events go on to QWidget.
 */
#include "Kit/Table/TableViewCell.h"

#include "Kit/Animation/ViewAnimation.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Table/TableView.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

TableViewCell::TableViewCell(QWidget* parent)
    : QWidget(parent)
    , m_contentView(new QWidget(this))
{
    m_contentView->setObjectName(QStringLiteral("contentView"));
}

void TableViewCell::setSelectionStyle(SelectionStyle style)
{
    m_selectionStyle = style;
    update();
}

QColor TableViewCell::selectionColor() const
{
    return Appearance::isDark(this) ? QColor(58, 58, 60) : QColor(209, 209, 214);
}

void TableViewCell::setSelectionLevel(qreal level)
{
    m_selectionLevel = level;
    update();
}

void TableViewCell::setHighlighted(bool highlighted, bool animated)
{
    m_highlighted = highlighted;
    // The fill stays while either flag holds, so letting go of a selected row does not fade it.
    // The fade starts from the current level, not from 0 or 1.
    const qreal level = (m_highlighted || m_selected) ? 1.0 : 0.0;
    // The setter keeps this weak pointer, so an animation step that comes after the cell is
    // destroyed does nothing.
    QPointer<TableViewCell> guard(this);
    ViewAnimation::run(animated ? 0.25 : 0, 0, ViewAnimation::easing(AnimationOptionCurveEaseOut),
                       [&]() {
                           ViewAnimation::setValue(this, "selectionLevel", m_selectionLevel, level,
                                                   [guard](const QVariant& v) {
                                                       if (guard)
                                                           guard->setSelectionLevel(v.toReal());
                                                   });
                       },
                       {});
}

void TableViewCell::setSelected(bool selected, bool animated)
{
    m_selected = selected;
    // m_selected must be stored first because setHighlighted reads it for the level. Selecting
    // keeps a highlight that is already there but does not start one; deselecting drops it, so the
    // level goes to 0.
    setHighlighted(m_highlighted && selected, animated);
}

int TableViewCell::heightForWidth(int width) const
{
    if (QLayout* layout = m_contentView->layout()) {
        if (layout->hasHeightForWidth())
            return layout->totalHeightForWidth(width);
        return layout->totalSizeHint().height();
    }
    return 44;
}

QSize TableViewCell::sizeHint() const
{
    const int width = std::max(this->width(), 320);
    return {width, heightForWidth(width)};
}

void TableViewCell::setSeparatorVisible(bool visible, qreal insetLeft)
{
    // qFuzzyCompare is relative and unsuited to values at 0, so both insets are shifted by 1: two
    // insets of 0 compare as 1 and 1.
    if (m_separatorVisible == visible && qFuzzyCompare(m_separatorInset + 1, insetLeft + 1))
        return;
    m_separatorVisible = visible;
    m_separatorInset = insetLeft;
    update();
}

void TableViewCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_contentView->setGeometry(rect());
}

void TableViewCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_selectionStyle == SelectionStyle::Default && m_selectionLevel > 0) {
        painter.setOpacity(m_selectionLevel);
        painter.fillRect(rect(), selectionColor());
        painter.setOpacity(1);
    }
    if (m_separatorVisible) {
        painter.setPen(QPen(Appearance::separator(this), 1));
        // A pen 1 wide is centred on its line, so at height 44 the line at 43.5 covers just the
        // last pixel row, 43 to 44.
        painter.drawLine(QPointF(m_separatorInset, height() - 0.5),
                         QPointF(width(), height() - 0.5));
    }
}

void TableViewCell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_tableView) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_pressPos = event->position();
    m_tableView->cellPressed(this);
    event->accept();
}

void TableViewCell::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || !m_tableView) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPointF d = event->position() - m_pressPos;
    // The distance is a straight line from the press point: a move of (6, 8) gives exactly 10 and
    // still counts as a press, (6, 9) gives about 10.8 and cancels it. Moving back does not revive
    // the press.
    if (std::hypot(d.x(), d.y()) > 10) {
        m_pressed = false;
        m_tableView->cellPressCancelled(this);
    }
    event->accept();
}

void TableViewCell::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_tableView) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // A drag has already told the table about the cancelled press, so it must not hear of it
    // again.
    if (!m_pressed)
        return;
    m_pressed = false;
    if (rect().contains(event->position().toPoint()))
        m_tableView->cellClicked(this);
    else
        m_tableView->cellPressCancelled(this);
}

TableView* TableViewCell::tableView() const
{
    return m_tableView;
}

void TableViewCell::activate()
{
    if (TableView* table = tableView())
        table->activateCell(this);
}
