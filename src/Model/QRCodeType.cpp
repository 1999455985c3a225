/*
 * Maps the stored numbers 0 and 1 to symbol kinds, giving no value for others, and picks a kind's
 * title and picture, where whatever is not bar counts as qr.
 */
#include "Model/QRCodeType.h"

#include "Platform/Strings.h"

std::optional<QRCodeType> qrCodeTypeFromRaw(int raw)
{
    switch (raw) {
    case 0:
        return QRCodeType::qr;
    case 1:
        return QRCodeType::bar;
    default:
        return std::nullopt;
    }
}

QString title(QRCodeType type)
{
    return Strings::text(type == QRCodeType::bar ? "t_barcode" : "t_qrcode");
}

QString imageName(QRCodeType type)
{
    return type == QRCodeType::bar ? QStringLiteral("ic_tabbar_barcode")
                                   : QStringLiteral("ic_tabbar_codes");
}
