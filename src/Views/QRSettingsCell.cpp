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
    // One column for every row's chevron: the texts take the room left over (a long subtitle
    // wraps), and the chevron keeps its own width at the trailing edge.
    m_chevron->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_chevron->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (QWidget* container = viewContainer()) {
        if (auto* layout = qobject_cast<QBoxLayout*>(container->layout())) {
            for (int i = 0; i < layout->count(); ++i) {
                if (layout->itemAt(i)->layout())
                    layout->setStretch(i, 1);
            }
            layout->addWidget(m_chevron);
        }
    }
}

void QRSettingsCell::setAccessory(Accessory accessory)
{
    m_accessory = accessory;
    m_chevron->setVisible(accessory == Accessory::DisclosureIndicator);
}
