/*
 * Answers accessibility queries for one tab by looking up its bar and item afresh, storing no
 * position or text. Both are weak pointers, and isValid depends on finding the item in the bar's
 * list, so the interface turns invalid once either is deleted or the item is removed. Pressing it
 * emits the bar's own itemTapped, the same route as a click.
 */
#include "Kit/Navigation/TabBarItemAccessible.h"

#include "Kit/Navigation/TabBar.h"
#include "Kit/Navigation/TabBarItem.h"

#include <QWidget>

TabBarItemAccessible::TabBarItemAccessible(TabBar* bar, TabBarItem* item)
    : m_bar(bar)
    , m_item(item)
{}

int TabBarItemAccessible::index() const
{
    // Searched on each call, so the result follows the item when the list is reordered.
    return m_bar && m_item ? int(m_bar->items().indexOf(m_item.data())) : -1;
}

bool TabBarItemAccessible::isValid() const
{
    return index() >= 0;
}

QObject* TabBarItemAccessible::object() const
{
    return m_item;
}

QWindow* TabBarItemAccessible::window() const
{
    return m_bar && m_bar->window() ? m_bar->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TabBarItemAccessible::parent() const
{
    return m_bar ? QAccessible::queryAccessibleInterface(m_bar.data()) : nullptr;
}

QString TabBarItemAccessible::text(QAccessible::Text type) const
{
    return type == QAccessible::Name && m_item ? m_item->title() : QString();
}

QRect TabBarItemAccessible::rect() const
{
    if (!isValid())
        return {};
    const QRect local = m_bar->itemRect(index());
    // itemRect is local to the bar; accessibility expects screen coordinates.
    return QRect(m_bar->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State TabBarItemAccessible::state() const
{
    QAccessible::State state;
    if (!isValid())
        return state;
    state.selectable = true;
    state.selected = index() == m_bar->selectedIndex();
    state.disabled = !m_item->isEnabled();
    // An item with neither title nor picture draws nothing, so it is reported as invisible.
    state.invisible =
        !m_bar->isVisible() || (m_item->title().isEmpty() && m_item->imageName().isEmpty());
    return state;
}

void* TabBarItemAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast matters: with two base classes, the action part has its own address, which a void
    // pointer cannot adjust later.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
}

QStringList TabBarItemAccessible::actionNames() const
{
    return {pressAction()};
}

void TabBarItemAccessible::doAction(const QString& actionName)
{
    // Disabled items ignore the press, as they do for mouse and keys.
    if (actionName == pressAction() && isValid() && m_item->isEnabled())
        Q_EMIT m_bar->itemTapped(index());
}
