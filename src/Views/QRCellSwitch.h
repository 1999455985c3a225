/*
 * Declares a cell that holds a switch and a delegate; the switch sits in a QPointer, so switcher()
 * returns null once that widget has been destroyed and callers should check it first.
 */
#pragma once

#include "Kit/Delegation/DelegatePointer.h"
#include "Views/QRCellCodeItem.h"
#include "Views/QRCellSwitchDelegate.h"
#include "Views/QRSwitch.h"

#include <QPointer>

// A titled switch; the owner hears every flip the user makes.
class QRCellSwitch : public QRCellCodeItem
{
    Q_OBJECT

public:
    explicit QRCellSwitch(QWidget* parent = nullptr);

    static QString reuseIdentifier();

    QRSwitch* switcher() const { return m_switcher; }
    QRCellSwitchDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(QRCellSwitchDelegate* delegate) { m_delegate = delegate; }

private:
    void onSwitch();

    QPointer<QRSwitch> m_switcher;
    DelegatePointer<QRCellSwitchDelegate> m_delegate;
};
