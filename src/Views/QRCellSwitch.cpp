/*
 * Sets up a card row with a switch found by object name in the form, and tells the delegate the
 * switch's state after a click.
 */
#include "Views/QRCellSwitch.h"

#include "Kit/Drawing/AppColors.h"
#include "Kit/Table/ReuseIdentifier.h"
#include "ui_QRCellSwitch.h"

QRCellSwitch::QRCellSwitch(QWidget* parent)
    : QRCellCodeItem(
          [](QWidget* contentView) {
              Ui::QRCellSwitch ui;
              ui.setupUi(contentView);
          },
          parent)
{
    setSelectionStyle(SelectionStyle::None);
    m_switcher = contentView()->findChild<QRSwitch*>(QStringLiteral("switcher"));
    if (m_switcher) {
        m_switcher->setOnTintColor(AppColors::accentBlue());
        // Qt emits clicked() for a click but not for setChecked(), so a state set that way is not
        // reported back.
        connect(m_switcher, &QAbstractButton::clicked, this, &QRCellSwitch::onSwitch);
    }
}

QString QRCellSwitch::reuseIdentifier()
{
    return reuseIdentifierOf(staticMetaObject);
}

void QRCellSwitch::onSwitch()
{
    if (QRCellSwitchDelegate* delegate = m_delegate.get())
        delegate->switchChanged(this, m_switcher->isOn());
}
