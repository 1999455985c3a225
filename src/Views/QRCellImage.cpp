/*
 * Loads the form of a card row and looks up its code image by object name, leaving the pointer
 * null if the form has none.
 */
#include "Views/QRCellImage.h"

#include "Kit/Table/ReuseIdentifier.h"
#include "ui_QRCellImage.h"

QRCellImage::QRCellImage(QWidget* parent)
    : QRCellCodeItem(
          [](QWidget* contentView) {
              Ui::QRCellImage ui;
              ui.setupUi(contentView);
          },
          parent)
{
    m_imageViewCode = contentView()->findChild<QRImageView*>(QStringLiteral("imageViewCode"));
}

QString QRCellImage::reuseIdentifier()
{
    return reuseIdentifierOf(staticMetaObject);
}
