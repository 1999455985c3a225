#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPair>

class PickerView;

// A picker for screen readers: a list whose items are the rows of every wheel, wheel after
// wheel. The row at rest in the centre is the selected one, and the focused item while the
// picker has the focus, so a reader says the option the keys turned to.
class PickerViewAccessible : public QAccessibleWidget
{
public:
    explicit PickerViewAccessible(PickerView* picker);
    ~PickerViewAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // The flat index of a row, as child() counts.
    static int indexOf(const PickerView* picker, int row, int component);

private:
    PickerView* picker() const;

    // The rows' interfaces handed out so far, by (row, component).
    mutable QHash<QPair<int, int>, QAccessible::Id> m_rows;
};
