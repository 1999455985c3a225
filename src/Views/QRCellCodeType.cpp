/*
 * Offers the symbol kinds as segments with title and picture, and converts between the enum and
 * the base selector's raw integers. The base calls report() on a change, and the delegate then
 * hears the typed kind.
 */
#include "Views/QRCellCodeType.h"

#include "Kit/Drawing/AppColors.h"
#include "Kit/Table/ReuseIdentifier.h"
#include "ui_QRCellCodeType.h"

QRCellCodeType::QRCellCodeType(QWidget* parent)
    : QRCellSelector(
          [](QWidget* contentView) {
              Ui::QRCellCodeType ui;
              ui.setupUi(contentView);
          },
          parent)
{
    // The segment order must match the enum's raw values, which serve as indexes.
    setUp({{title(QRCodeType::qr), imageName(QRCodeType::qr)},
           {title(QRCodeType::bar), imageName(QRCodeType::bar)}},
          {AppColors::accentBlue(), AppColors::accentBlueGradient(), true});
}

QString QRCellCodeType::reuseIdentifier()
{
    return reuseIdentifierOf(staticMetaObject);
}

std::optional<QRCodeType> QRCellCodeType::type() const
{
    const auto raw = rawType();
    return raw ? qrCodeTypeFromRaw(*raw) : std::nullopt;
}

void QRCellCodeType::setType(std::optional<QRCodeType> type)
{
    setRawType(type ? std::optional<int>(int(*type)) : std::nullopt);
}

void QRCellCodeType::report(int newType)
{
    // Numbers outside the enum are dropped.
    const auto type = qrCodeTypeFromRaw(newType);
    if (QRCellSelectorDelegate* delegate = m_delegate.get(); delegate && type)
        delegate->codeTypeDidChange(*type);
}
