/*
 * Offers the payload kinds as text segments and translates between the enum and the raw integers
 * the base selector works with. A change of kind arrives from the base in report(), which passes
 * it on to the delegate.
 */
#include "Views/QRCellCodeContent.h"

#include "Kit/Drawing/AppColors.h"
#include "Kit/Table/ReuseIdentifier.h"
#include "ui_QRCellCodeContent.h"

QRCellCodeContent::QRCellCodeContent(QWidget* parent)
    : QRCellSelector(
          [](QWidget* contentView) {
              Ui::QRCellCodeContent ui;
              ui.setupUi(contentView);
          },
          parent)
{
    // The base selects segments by raw value, so their order here must follow the enum's raw
    // values.
    setUp({{title(QRCodeContentType::string), {}},
           {title(QRCodeContentType::url), {}},
           {title(QRCodeContentType::vcard), {}}},
          {AppColors::pink(), AppColors::pinkGradient(), false});
}

QString QRCellCodeContent::reuseIdentifier()
{
    return reuseIdentifierOf(staticMetaObject);
}

std::optional<QRCodeContentType> QRCellCodeContent::type() const
{
    const auto raw = rawType();
    return raw ? qrCodeContentTypeFromRaw(*raw) : std::nullopt;
}

void QRCellCodeContent::setType(std::optional<QRCodeContentType> type)
{
    setRawType(type ? std::optional<int>(int(*type)) : std::nullopt);
}

void QRCellCodeContent::prepareForReuse()
{
    QRCellSelector::prepareForReuse();
    // Without a kind the control starts at the first segment.
    if (segmentedControl())
        segmentedControl()->setDefaultSelectedIndex(rawType().value_or(0));
}

void QRCellCodeContent::report(int newType)
{
    // A number that matches no kind is not reported.
    const auto type = qrCodeContentTypeFromRaw(newType);
    if (QRCellCodeContentDelegate* delegate = m_delegate.get(); delegate && type)
        delegate->contentTypeDidChange(this, *type);
}
