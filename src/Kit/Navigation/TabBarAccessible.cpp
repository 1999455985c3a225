/*
 * Presents the bar's items as child interfaces by reading the TabBar's current list on each call.
 * Child interfaces are created on first request, registered with QAccessible and found again
 * through their ids, so repeated queries get the same object.
 */
#include "Kit/Navigation/TabBarAccessible.h"

#include "Kit/Navigation/TabBar.h"
#include "Kit/Navigation/TabBarItem.h"
#include "Kit/Navigation/TabBarItemAccessible.h"
#include "Platform/Strings.h"

TabBarAccessible::TabBarAccessible(TabBar* bar)
    : QAccessibleWidget(bar, QAccessible::PageTabList)
{}

TabBar* TabBarAccessible::bar() const
{
    return static_cast<TabBar*>(widget());
}

int TabBarAccessible::childCount() const
{
    // Includes slots whose item was deleted, keeping indexes equal to the bar's; child returns
    // null for them.
    return int(bar()->items().size());
}

QAccessibleInterface* TabBarAccessible::child(int index) const
{
    const auto items = bar()->items();
    if (index < 0 || index >= items.size() || !items[index])
        return nullptr;
    TabBarItem* item = items[index];
    // Keyed by item, not index, so an item that moves keeps its interface. An id that no longer
    // resolves falls through to a new one.
    if (const auto id = m_ids.value(item); id != 0)
        if (QAccessibleInterface* known = QAccessible::accessibleInterface(id))
            return known;
    // Registered, the interface goes when its item does.
    auto* created = new TabBarItemAccessible(bar(), item);
    m_ids.insert(item, QAccessible::registerAccessibleInterface(created));
    return created;
}

int TabBarAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return child ? int(bar()->items().indexOf(qobject_cast<TabBarItem*>(child->object()))) : -1;
}

QAccessibleInterface* TabBarAccessible::childAt(int x, int y) const
{
    // Accessibility passes screen coordinates, while itemRect is local to the bar.
    const QPoint local = bar()->mapFromGlobal(QPoint(x, y));
    for (int i = 0; i < childCount(); ++i) {
        if (bar()->itemRect(i).contains(local))
            return child(i);
    }
    return nullptr;
}

QString TabBarAccessible::text(QAccessible::Text type) const
{
    // An accessible name set on the widget takes precedence over this default.
    if (type == QAccessible::Name && widget()->accessibleName().isEmpty())
        return Strings::text("t_tabs");
    return QAccessibleWidget::text(type);
}
