#pragma once

#include "Views/QRCellCodeItem.h"
#include "Views/QRImageView.h"

// A card row that shows a code's image; the owner sets the code of imageViewCode.
class QRCellImage : public QRCellCodeItem
{
    Q_OBJECT

public:
    explicit QRCellImage(QWidget* parent = nullptr);

    static QString reuseIdentifier();

    QRImageView* imageViewCode() const { return m_imageViewCode; }

private:
    QPointer<QRImageView> m_imageViewCode;
};
