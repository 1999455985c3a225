/*
 * Draws a row of equally wide tab items and turns clicks and arrow keys into itemTapped. Input
 * never moves the highlight by itself: whoever receives the signal has to call setSelectedIndex.
 * Painting, hit testing and title placement all start from itemRect, so a change there moves them
 * together. The items are held weakly, so a destroyed one leaves a null entry that keeps its slot,
 * and code reading m_items has to check for it.
 */
#include "Kit/Navigation/TabBar.h"

#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/KitFonts.h"
#include "Kit/Navigation/TabBarItem.h"
#include "Platform/Images.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The picture in one colour, keeping its shape: tab pictures are masks.
QImage tintedIcon(const QString& name, const QSize& size, const QColor& color)
{
    QImage image = Images::image(name, size);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    // SourceIn takes the colour from the fill and the alpha from the picture already there, so
    // transparent parts stay transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

} // namespace

TabBar::TabBar(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // TabFocus lets the keyboard reach the bar while a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    m_appearance.normalColor = QColor(142, 142, 147);
    m_appearance.selectedColor = AppColors::accentBlue();
    m_appearance.normalFont.setPixelSize(10);
    m_appearance.selectedFont.setPixelSize(10);
}

QSize TabBar::sizeHint() const
{
    // The fixed vertical policy makes this height binding; the width is only a preference.
    return QSize(320, barHeight);
}

void TabBar::setItems(const QList<TabBarItem*>& items)
{
    // Without this, an item kept from the old list would be connected twice, and a dropped one
    // would go on repainting the bar.
    for (const auto& item : m_items) {
        if (item)
            disconnect(item, nullptr, this, nullptr);
    }
    m_items.clear();
    for (TabBarItem* item : items) {
        m_items << item;
        connect(item, &TabBarItem::changed, this, qOverload<>(&TabBar::update));
    }
    // An index that still fits is kept, even if another item now sits there. With index 4 selected
    // and three new items, the selection goes to 0; with none, to -1.
    if (m_selected >= m_items.size())
        m_selected = m_items.isEmpty() ? -1 : 0;
    update();
}

QList<TabBarItem*> TabBar::items() const
{
    QList<TabBarItem*> list;
    for (const auto& item : m_items)
        list << item.data();
    return list;
}

void TabBar::setSelectedIndex(int index)
{
    // -1 is accepted and means that no item is selected; other indexes outside the list leave the
    // selection as it was.
    if (index < -1 || index >= m_items.size())
        return;
    m_selected = index;
    update();
}

TabBarItem* TabBar::selectedItem() const
{
    // Needs m_selected to be below the item count, which setItems and setSelectedIndex maintain.
    // The result is also null when the selected item has been destroyed.
    return m_selected >= 0 ? m_items.at(m_selected).data() : nullptr;
}

void TabBar::setAppearance(const TabBarAppearance& appearance)
{
    m_appearance = appearance;
    update();
}

QRect TabBar::itemRect(int index) const
{
    if (m_items.isEmpty() || index < 0 || index >= m_items.size())
        return {};
    // Each left edge is rounded from the exact width, so errors don't add up along the row. At
    // width 320 with three items the edges are 0, 107 and 213, each item 107 wide; items 1 and 2
    // share column 213, and indexAt gives it to the lower index.
    const qreal itemWidth = qreal(width()) / m_items.size();
    return QRect(qRound(index * itemWidth), 0, qRound(itemWidth), barHeight);
}

QRect TabBar::titleRect(int index) const
{
    const QRect r = itemRect(index);
    // A little room on either side, so that neighbouring labels never touch.
    return r.isEmpty() ? r : QRect(r.left() + 2, r.top() + 32, r.width() - 4, 14);
}

QFont TabBar::titleFont(int index) const
{
    const QFont font = index == m_selected ? m_appearance.selectedFont : m_appearance.normalFont;
    if (index < 0 || index >= m_items.size() || !m_items.at(index))
        return font;
    // Long words (German "Einstellungen") get smaller before they are cut.
    return KitFonts::fitting(font, m_items.at(index)->title(), titleRect(index).width(),
                             minimumTitlePixelSize);
}

int TabBar::indexAt(const QPoint& point) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (itemRect(i).contains(point))
            return i;
    }
    return -1;
}

void TabBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), m_appearance.background());
    if (m_appearance.showsShadowLine)
        painter.fillRect(QRect(0, 0, width(), 1), AppColors::separator());
    const qreal dpr = devicePixelRatioF();
    for (int i = 0; i < m_items.size(); ++i) {
        TabBarItem* item = m_items.at(i);
        if (!item)
            continue;
        const QRect r = itemRect(i);
        const bool selected = i == m_selected;
        const QColor color = selected ? m_appearance.selectedColor : m_appearance.normalColor;
        if (!item->imageName().isEmpty()) {
            // The picture is requested in device pixels and then marked with the ratio, so it
            // stays sharp at the same logical size: at ratio 2 it is 52 pixels drawn as 26.
            QImage icon = tintedIcon(item->imageName(), QSize(26, 26) * dpr, color);
            icon.setDevicePixelRatio(dpr);
            painter.drawImage(QPoint(r.center().x() - 13, r.top() + 5), icon);
        }
        if (!item->title().isEmpty()) {
            const QRect label = titleRect(i);
            const QFont font = titleFont(i);
            painter.setFont(font);
            painter.setPen(color);
            // Eliding is measured with the font already made smaller, so it cuts only titles that
            // are too wide even then.
            painter.drawText(
                label, Qt::AlignCenter,
                QFontMetrics(font).elidedText(item->title(), Qt::ElideRight, label.width()));
        }
    }
}

void TabBar::mousePressEvent(QMouseEvent* event)
{
    m_pressed = indexAt(event->position().toPoint());
}

void TabBar::mouseReleaseEvent(QMouseEvent* event)
{
    const int index = indexAt(event->position().toPoint());
    // A tap counts only when press and release hit the same item, so dragging off an item cancels
    // it. The index check comes first because a press and release outside the items are both -1.
    if (index >= 0 && index == m_pressed && m_items.at(index) && m_items.at(index)->isEnabled())
        Q_EMIT itemTapped(index);
    m_pressed = -1;
}

void TabBar::keyPressEvent(QKeyEvent* event)
{
    int step = 0;
    if (event->key() == Qt::Key_Left)
        step = -1;
    else if (event->key() == Qt::Key_Right)
        step = 1;
    if (step == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Steps over disabled and destroyed items and stops at the ends without wrapping. From item 1
    // with item 2 disabled, Right taps item 3; with nothing selected, Right starts at item 0 and
    // Left finds nothing.
    for (int i = m_selected + step; i >= 0 && i < m_items.size(); i += step) {
        if (m_items.at(i) && m_items.at(i)->isEnabled()) {
            Q_EMIT itemTapped(i);
            return;
        }
    }
}
