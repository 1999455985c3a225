/*
 * Joins the filled parts of an address into one line and tells whether it has any.
 */
#include "Extensions/PostalAddress.h"

#include <QStringList>

QString PostalAddress::oneLine() const
{
    QStringList used;
    for (const QString* part :
         {&street, &subLocality, &city, &subAdministrativeArea, &state, &country, &postalCode}) {
        if (!part->trimmed().isEmpty())
            used.append(*part);
    }
    return used.join(QStringLiteral(", "));
}

bool PostalAddress::isEmpty() const
{
    // White space counts as content here, so oneLine can be empty although this is false.
    return street.isEmpty() && subLocality.isEmpty() && city.isEmpty() &&
           subAdministrativeArea.isEmpty() && state.isEmpty() && postalCode.isEmpty() &&
           country.isEmpty();
}
