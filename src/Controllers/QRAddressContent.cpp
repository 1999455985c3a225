/*
 * Maps each part of a postal address to its title key, its input hint and its field in
 * PostalAddress, so that other code can handle the parts in a loop. The switches name each part
 * and let postalCode fall to the final statement, so a new part needs a case in each of them and
 * an entry in all().
 */
#include "Controllers/QRAddressContent.h"

namespace AddressContent {

QList<QRAddressContent> all()
{
    return {QRAddressContent::street,    QRAddressContent::locality, QRAddressContent::city,
            QRAddressContent::adminArea, QRAddressContent::state,    QRAddressContent::country,
            QRAddressContent::postalCode};
}

// The range test relies on postalCode being the last value and on the values running from 0
// without gaps. On failure the target is left untouched; on success the pointer must not be null.
bool fromRaw(int raw, QRAddressContent* content)
{
    if (raw < 0 || raw > int(QRAddressContent::postalCode))
        return false;
    *content = QRAddressContent(raw);
    return true;
}

// Returns a key for the string table, not text to show. The pointer is to a literal, so it stays
// valid and must not be freed.
const char* titleKey(QRAddressContent content)
{
    switch (content) {
    case QRAddressContent::street:
        return "t_street";
    case QRAddressContent::locality:
        return "t_locality";
    case QRAddressContent::city:
        return "t_city";
    case QRAddressContent::adminArea:
        return "t_admin_area";
    case QRAddressContent::state:
        return "t_state";
    case QRAddressContent::country:
        return "t_country";
    case QRAddressContent::postalCode:
        break;
    }
    return "t_postal_code";
}

// The hints are the autocomplete names known from HTML forms. adminArea has none and gives an
// empty string.
QString contentTypeHint(QRAddressContent content)
{
    switch (content) {
    case QRAddressContent::street:
        return QStringLiteral("address-line1");
    case QRAddressContent::locality:
        return QStringLiteral("address-level3");
    case QRAddressContent::city:
        return QStringLiteral("address-level2");
    case QRAddressContent::adminArea:
        return {};
    case QRAddressContent::state:
        return QStringLiteral("address-level1");
    case QRAddressContent::country:
        return QStringLiteral("country-name");
    case QRAddressContent::postalCode:
        break;
    }
    return QStringLiteral("postal-code");
}

// Two parts are named differently in PostalAddress: locality reads subLocality, and adminArea
// reads subAdministrativeArea. setPart() must use the same pairs, or an edited text would come
// back under another part.
QString part(const PostalAddress& address, QRAddressContent content)
{
    switch (content) {
    case QRAddressContent::street:
        return address.street;
    case QRAddressContent::locality:
        return address.subLocality;
    case QRAddressContent::city:
        return address.city;
    case QRAddressContent::adminArea:
        return address.subAdministrativeArea;
    case QRAddressContent::state:
        return address.state;
    case QRAddressContent::country:
        return address.country;
    case QRAddressContent::postalCode:
        break;
    }
    return address.postalCode;
}

// Replaces one field and leaves the others alone; an empty text clears it. A value outside the
// enumeration would end up in the postal code, so a raw number should go through fromRaw() first.
void setPart(PostalAddress& address, QRAddressContent content, const QString& text)
{
    switch (content) {
    case QRAddressContent::street:
        address.street = text;
        return;
    case QRAddressContent::locality:
        address.subLocality = text;
        return;
    case QRAddressContent::city:
        address.city = text;
        return;
    case QRAddressContent::adminArea:
        address.subAdministrativeArea = text;
        return;
    case QRAddressContent::state:
        address.state = text;
        return;
    case QRAddressContent::country:
        address.country = text;
        return;
    case QRAddressContent::postalCode:
        break;
    }
    address.postalCode = text;
}

} // namespace AddressContent
