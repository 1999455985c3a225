/*
 * Turns stored numbers into payload kinds and kinds into display text; a number outside 0 to 2
 * gives no value, which callers must handle.
 */
#include "Model/QRCodeContentType.h"

#include "Platform/Strings.h"

std::optional<QRCodeContentType> qrCodeContentTypeFromRaw(int raw)
{
    switch (raw) {
    case 0:
        return QRCodeContentType::string;
    case 1:
        return QRCodeContentType::url;
    case 2:
        return QRCodeContentType::vcard;
    default:
        return std::nullopt;
    }
}

QString title(QRCodeContentType type)
{
    switch (type) {
    case QRCodeContentType::url:
        return Strings::text("t_url");
    case QRCodeContentType::vcard:
        return Strings::text("t_contact");
    case QRCodeContentType::string:
        break;
    }
    // string breaks out to here, as would a value matching no enumerator.
    return Strings::text("t_data");
}
