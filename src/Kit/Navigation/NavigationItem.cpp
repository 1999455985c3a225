/*
 * Holds a screen's title, its buttons and the back button flag, and emits changed after each set.
 * Buttons are kept as weak pointers, so deleting one elsewhere leaves a null entry that the
 * getters filter out. Setters compare nothing: an equal value still emits.
 */
#include "Kit/Navigation/NavigationItem.h"

#include "Kit/Navigation/BarButtonItem.h"

namespace {

// Skips entries whose button has been deleted, so callers get usable pointers but perhaps fewer
// than were set.
QList<BarButtonItem*> live(const QList<QPointer<BarButtonItem>>& items)
{
    QList<BarButtonItem*> result;
    for (const auto& item : items) {
        if (item)
            result << item.data();
    }
    return result;
}

} // namespace

NavigationItem::NavigationItem(QObject* parent)
    : QObject(parent)
{}

void NavigationItem::setTitle(const QString& title)
{
    m_title = title;
    Q_EMIT changed();
}

QList<BarButtonItem*> NavigationItem::leftBarButtonItems() const
{
    return live(m_left);
}

void NavigationItem::setLeftBarButtonItems(const QList<BarButtonItem*>& items)
{
    m_left.clear();
    for (BarButtonItem* item : items)
        m_left << item;
    Q_EMIT changed();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem* item)
{
    // Null means no button: the side is emptied, and changed is still emitted once through the
    // list setter.
    setLeftBarButtonItems(item ? QList<BarButtonItem*>{item} : QList<BarButtonItem*>{});
}

QList<BarButtonItem*> NavigationItem::rightBarButtonItems() const
{
    return live(m_right);
}

void NavigationItem::setRightBarButtonItems(const QList<BarButtonItem*>& items)
{
    m_right.clear();
    for (BarButtonItem* item : items)
        m_right << item;
    Q_EMIT changed();
}

void NavigationItem::setRightBarButtonItem(BarButtonItem* item)
{
    setRightBarButtonItems(item ? QList<BarButtonItem*>{item} : QList<BarButtonItem*>{});
}

void NavigationItem::setHidesBackButton(bool hides)
{
    m_hidesBackButton = hides;
    Q_EMIT changed();
}
