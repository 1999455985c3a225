/*
 * Declares the list item that stands for a single picker row. It is a leaf: it has no children,
 * and its parent is the picker's own interface. PickerViewAccessible creates these objects and
 * deletes them through their registered ids.
 */
#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPointer>

class PickerView;

// One row of a picker's wheel for screen readers: an option that can be chosen (pressing
// it turns the wheel to it).
class PickerViewRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    PickerViewRowAccessible(PickerView* picker, int row, int component);

    int row() const { return m_row; }
    int component() const { return m_component; }

    bool isValid() const override;
    // A row is painted by the picker and has no QObject behind it, so it can be found again by its
    // registered id but not by an object.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Becomes null when the picker is destroyed, which isValid(), window() and parent() test
    // before using it.
    QPointer<PickerView> m_picker;
    // The position stays the same for the object's life; after a reload it stands for whatever row
    // the picker then has there.
    int m_row;
    int m_component;
};
