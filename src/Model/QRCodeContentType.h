#pragma once

#include <QHashFunctions>
#include <QString>
#include <optional>

// Payload kind of a QR code, stored in Code.contentType.
enum class QRCodeContentType : qint16
{
    string = 0,
    url = 1,
    vcard = 2,
};

std::optional<QRCodeContentType> qrCodeContentTypeFromRaw(int raw);
// String-table key text: "t_data" / "t_url" / "t_contact".
QString title(QRCodeContentType type);

inline size_t qHash(QRCodeContentType type, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(type), seed);
}
