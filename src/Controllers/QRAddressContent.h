#pragma once

#include "Extensions/PostalAddress.h"

#include <QList>
#include <QString>

// The rows of the address editor, one per part of a postal address. The raw value is the
// row index and the tag of the row's text field.
enum class QRAddressContent
{
    street = 0,
    locality = 1,
    city = 2,
    adminArea = 3,
    state = 4,
    country = 5,
    postalCode = 6,
};

namespace AddressContent {

// Every case, in row order.
QList<QRAddressContent> all();
// None for a number outside 0 to 6.
bool fromRaw(int raw, QRAddressContent* content);
const char* titleKey(QRAddressContent content);
// What the field holds, for input methods that fill in addresses ("address-line1"…); empty
// for the sub-administrative area, which has none.
QString contentTypeHint(QRAddressContent content);
QString part(const PostalAddress& address, QRAddressContent content);
void setPart(PostalAddress& address, QRAddressContent content, const QString& text);

} // namespace AddressContent
