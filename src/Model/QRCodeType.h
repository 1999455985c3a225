#pragma once

#include <QHashFunctions>
#include <QString>
#include <optional>

// Symbol kind of a code, stored in Code.type.
enum class QRCodeType : qint16
{
    qr = 0,
    bar = 1,
};

std::optional<QRCodeType> qrCodeTypeFromRaw(int raw);
// String-table key text: "t_qrcode" / "t_barcode".
QString title(QRCodeType type);
// Picture name: "ic_tabbar_codes" / "ic_tabbar_barcode".
QString imageName(QRCodeType type);

inline size_t qHash(QRCodeType type, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(type), seed);
}
