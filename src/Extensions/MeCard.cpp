/*
 * Builds a contact from a "MECARD:" text. MeCardFields::split() yields names in capitals and
 * values still escaped, and the loop files each pair under the matching part of the contact. Phone
 * numbers, e-mail, web and postal addresses collect in lists, notes are joined by line breaks, and
 * a repeated name or organization replaces the one before. Unknown names are skipped.
 */
#include "Extensions/MeCard.h"

#include "Extensions/MeCardFields.h"
#include "Extensions/UriQuery.h"

std::optional<Contact> MeCard::parse(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!UriQuery::hasScheme(trimmed, QLatin1String("mecard")))
        return std::nullopt;
    // 7 is the length of "mecard:".
    const auto fields = MeCardFields::split(QStringView(trimmed).mid(7));
    if (!fields || fields->isEmpty())
        return std::nullopt;
    Contact contact;
    for (const auto& [name, raw] : *fields) {
        const QString value = MeCardFields::unescaped(raw).trimmed();
        // Empty fields are skipped here, so a card with nothing but empty values still gives a
        // contact, an empty one.
        if (value.isEmpty())
            continue;
        if (name == QLatin1String("N")) {
            // The raw value is split, not the unescaped one, so an escaped comma stays in its
            // part: "Smith\, Jr,Ann" gives the family name "Smith, Jr" and the given name "Ann".
            const QStringList parts = MeCardFields::commaParts(raw);
            if (parts.size() >= 2) {
                contact.familyName = parts.at(0).trimmed();
                contact.givenName = parts.at(1).trimmed();
            } else {
                contact.setFormattedName(value);
            }
        } else if (name == QLatin1String("TEL") || name == QLatin1String("TEL-AV")) {
            contact.phoneNumbers.append({value, ContactLabel::mobile});
        } else if (name == QLatin1String("EMAIL")) {
            contact.emailAddresses.append({value, ContactLabel::email});
        } else if (name == QLatin1String("URL")) {
            contact.urlAddresses.append({value, ContactLabel::webSite});
        } else if (name == QLatin1String("NOTE")) {
            contact.note =
                contact.note.isEmpty() ? value : contact.note + QLatin1Char('\n') + value;
        } else if (name == QLatin1String("ORG")) {
            contact.organizationName = value;
        } else if (name == QLatin1String("ADR")) {
            // The parts of a vCard's ADR: post-office box, extended address, street, city,
            // region, postal code, country; a code of one part holds the address on one line.
            const QStringList parts = MeCardFields::commaParts(raw);
            PostalAddress address;
            // Only exactly seven parts are read by position: ",,12 Main St,Springfield,,12345,USA"
            // gives street, city, postal code and country, with the region empty. Any other count
            // goes into the street whole.
            if (parts.size() == 7) {
                QStringList street;
                for (qsizetype i = 0; i < 3; ++i) {
                    if (!parts.at(i).trimmed().isEmpty())
                        street.append(parts.at(i).trimmed());
                }
                address.street = street.join(QLatin1Char('\n'));
                address.city = parts.at(3).trimmed();
                address.state = parts.at(4).trimmed();
                address.postalCode = parts.at(5).trimmed();
                address.country = parts.at(6).trimmed();
            } else {
                address.street = value;
            }
            contact.postalAddresses.append({address, ContactLabel::other});
        }
    }
    return contact;
}
