#include "Views/QRSettingsCell.h"

#include "Kit/Drawing/AppColors.h"

#include <QBoxLayout>
#include <QLabel>

QRSettingsCell::QRSettingsCell(QWidget* parent)
    : FKCellBasic(parent)
{
    m_chevron = new QLabel(QStringLiteral("›"));
    m_chevron->setObjectName(QStringLiteral("accessory"));
    QFont font = m_chevron->font();
    font.setPixelSize(24);
    m_chevron->setFont(font);
    QPalette palette = m_chevron->palette();
    palette.setColor(QPalette::WindowText, AppColors::unselectedTabGrey());
    m_chevron->setPalette(palette);
    m_chevron->hide();
    if (QWidget* container = viewContainer()) {
        if (auto* layout = qobject_cast<QBoxLayout*>(container->layout()))
            layout->addWidget(m_chevron);
    }
}

void QRSettingsCell::setAccessory(Accessory accessory)
{
    m_accessory = accessory;
    m_chevron->setVisible(accessory == Accessory::DisclosureIndicator);
}
