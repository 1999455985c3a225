#pragma once

#include "Extensions/LabeledValue.h"
#include "Extensions/PostalAddress.h"
#include "Extensions/VCardProperty.h"

#include <QList>
#include <QString>
#include <QStringList>

// Label texts the code page writes. They are plain labels, not standard vCard TYPE values.
namespace ContactLabel {
inline const QString mobile = QStringLiteral("mobile");    // phone numbers
inline const QString email = QStringLiteral("E-mail");     // e-mail addresses
inline const QString webSite = QStringLiteral("Web-site"); // URL addresses
// The address book's predefined label for "other" entries (postal addresses).
inline const QString other = QStringLiteral("_$!<Other>!$_");
} // namespace ContactLabel

// A contact card: the fields the application shows and edits, plus everything else the card
// held, so that reading a card, changing one field and writing it back loses nothing.
class Contact
{
public:
    QString givenName;
    QString familyName;
    QString middleName;
    QString namePrefix;
    QString nameSuffix;
    QString organizationName;
    QStringList organizationalUnits;
    QString jobTitle;
    QList<LabeledValue<QString>> phoneNumbers;
    QList<LabeledValue<QString>> emailAddresses;
    QList<LabeledValue<QString>> urlAddresses;
    QList<LabeledValue<PostalAddress>> postalAddresses;
    QString note;
    // Properties of the card the fields above do not hold, in card order.
    QList<VCardProperty> otherProperties;

    // The formatted name (vCard FN). The text given to setFormattedName() while the name
    // parts are still those it was set with; after any of them changes, the name parts
    // joined by spaces (prefix, given, middle, family, suffix); without names, the
    // organisation name.
    QString formattedName() const;
    void setFormattedName(const QString& text);

    bool operator==(const Contact&) const = default;

private:
    QStringList nameParts() const;

    QString m_formattedName;
    QStringList m_formattedNameParts;
};
