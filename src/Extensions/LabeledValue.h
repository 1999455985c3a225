#pragma once

#include <QString>
#include <QStringList>

// One entry of a contact's list field (a phone number, an e-mail address, a web address or a
// postal address) with its label and what the card said about it.
template<typename T> struct LabeledValue
{
    T value;
    // Free label text such as "mobile" or "E-mail"; empty when the entry has none. Written as
    // an "X-ABLabel" property grouped with the entry, which is how address books carry
    // labels that are not standard TYPE values.
    QString label;
    // The entry's TYPE values as the card gave them ("CELL", "pref", "work"...).
    QStringList types;
    // The entry's other parameters, kept verbatim in vCard 3.0 form ("PREF=1", "VALUE=uri").
    QStringList parameters;
    // The vCard group the entry came in ("item1"); kept so that unmodelled properties of the
    // same group stay attached to it. Empty for new entries: the writer picks one if needed.
    QString group;

    bool operator==(const LabeledValue&) const = default;
};
