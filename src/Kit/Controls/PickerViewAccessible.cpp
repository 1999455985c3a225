/*
 * Lists the rows of a picker's wheels as one flat run of children, wheel after wheel. indexOf adds
 * up row counts to get an index, and child() subtracts the same counts to get back to a row, so
 * the two must keep the same order. Row objects are made when first asked for and kept by id in
 * m_rows, while the row counts are read from the picker at every call.
 */
#include "Kit/Controls/PickerViewAccessible.h"

#include "Kit/Controls/PickerView.h"
#include "Kit/Controls/PickerViewRowAccessible.h"

PickerViewAccessible::PickerViewAccessible(PickerView* picker)
    : QAccessibleWidget(picker, QAccessible::List)
{}

PickerViewAccessible::~PickerViewAccessible()
{
    // child() registered these interfaces without a widget of their own to end their life, so they
    // are released here by id.
    for (QAccessible::Id id : std::as_const(m_rows))
        QAccessible::deleteAccessibleInterface(id);
}

PickerView* PickerViewAccessible::picker() const
{
    return static_cast<PickerView*>(widget());
}

int PickerViewAccessible::indexOf(const PickerView* picker, int row, int component)
{
    int index = 0;
    for (int c = 0; c < component; ++c)
        index += picker->numberOfRows(c);
    return index + row;
}

int PickerViewAccessible::childCount() const
{
    int count = 0;
    for (int c = 0; c < picker()->numberOfComponents(); ++c)
        count += picker()->numberOfRows(c);
    return count;
}

QAccessibleInterface* PickerViewAccessible::child(int index) const
{
    if (index < 0)
        return nullptr;
    int row = index;
    for (int c = 0; c < picker()->numberOfComponents(); ++c) {
        const int rows = picker()->numberOfRows(c);
        // With wheels of 3 and 5 rows, index 5 leaves 5 - 3 = 2 after the first wheel, and 2 < 5
        // makes it row 2 of component 1. Index 8 runs past both wheels and gives null.
        if (row >= rows) {
            row -= rows;
            continue;
        }
        // One object per row, so a reader meets the same item each time it asks.
        const QPair<int, int> key(row, c);
        if (const auto it = m_rows.constFind(key); it != m_rows.cend())
            return QAccessible::accessibleInterface(*it);
        auto* item = new PickerViewRowAccessible(picker(), row, c);
        m_rows.insert(key, QAccessible::registerAccessibleInterface(item));
        return item;
    }
    return nullptr;
}

int PickerViewAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    auto* row = dynamic_cast<const PickerViewRowAccessible*>(child);
    // The parent test turns away a row that belongs to another picker, whose numbers would
    // otherwise pass for an index here.
    if (!row || !row->isValid() || row->parent() != this)
        return -1;
    return indexOf(picker(), row->row(), row->component());
}

QAccessibleInterface* PickerViewAccessible::focusChild() const
{
    if (!picker()->hasFocus())
        return nullptr;
    const int component = picker()->focusedComponent();
    const int row = picker()->selectedRow(component);
    return row < 0 ? nullptr : child(indexOf(picker(), row, component));
}

QAccessibleInterface* PickerViewAccessible::childAt(int x, int y) const
{
    const QPoint local = picker()->mapFromGlobal(QPoint(x, y));
    for (int c = 0; c < picker()->numberOfComponents(); ++c)
        for (int r = 0; r < picker()->numberOfRows(c); ++r)
            if (picker()->rowRect(r, c).contains(local))
                return child(indexOf(picker(), r, c));
    return nullptr;
}
