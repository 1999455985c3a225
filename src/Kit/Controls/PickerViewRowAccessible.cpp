/*
 * Answers a screen reader's questions about one picker row by asking the picker at each call. The
 * object holds just the row's position, so title, rectangle and state follow the wheel as it
 * turns. isValid() comes first in these answers, because the picker may be gone or may have fewer
 * rows than when the object was made.
 */
#include "Kit/Controls/PickerViewRowAccessible.h"

#include "Kit/Controls/PickerView.h"

PickerViewRowAccessible::PickerViewRowAccessible(PickerView* picker, int row, int component)
    : m_picker(picker)
    , m_row(row)
    , m_component(component)
{}

bool PickerViewRowAccessible::isValid() const
{
    return m_picker && m_row >= 0 && m_row < m_picker->numberOfRows(m_component);
}

QWindow* PickerViewRowAccessible::window() const
{
    return m_picker && m_picker->window() ? m_picker->window()->windowHandle() : nullptr;
}

QAccessibleInterface* PickerViewRowAccessible::parent() const
{
    return m_picker ? QAccessible::queryAccessibleInterface(m_picker.data()) : nullptr;
}

QString PickerViewRowAccessible::text(QAccessible::Text type) const
{
    return type == QAccessible::Name && isValid() ? m_picker->rowTitle(m_row, m_component)
                                                  : QString();
}

QRect PickerViewRowAccessible::rect() const
{
    if (!isValid())
        return {};
    const QRect local = m_picker->rowRect(m_row, m_component);
    // rowRect() is in the picker's own coordinates, whereas accessibility rectangles are in screen
    // coordinates.
    return local.isEmpty() ? QRect() : QRect(m_picker->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State PickerViewRowAccessible::state() const
{
    QAccessible::State state;
    if (!isValid())
        return state;
    const bool selected = m_picker->selectedRow(m_component) == m_row;
    state.selectable = true;
    state.focusable = true;
    state.selected = selected;
    // Each wheel can have a selected row, but the focus belongs to the one in the wheel the keys
    // act on, in line with PickerViewAccessible::focusChild().
    state.focused = selected && m_picker->hasFocus() && m_picker->focusedComponent() == m_component;
    // Rows turned away from the centre are off the drum.
    state.offscreen = m_picker->rowRect(m_row, m_component).isEmpty();
    state.invisible = !m_picker->isVisible();
    return state;
}

void* PickerViewRowAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The result travels as a void pointer, so it must be cast to the exact base first; with two
    // base classes their addresses differ.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
}

QStringList PickerViewRowAccessible::actionNames() const
{
    return {pressAction()};
}

void PickerViewRowAccessible::doAction(const QString& actionName)
{
    if (actionName == pressAction() && isValid())
        m_picker->turnTo(m_row, m_component);
}
