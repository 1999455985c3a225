#pragma once

#include <QString>

// A postal address of a contact.
struct PostalAddress
{
    // Street lines. A card's post-office box and extended address, when present, are read
    // in here too, each on a line of its own before the street.
    QString street;
    QString subLocality;
    QString city;
    QString subAdministrativeArea;
    QString state;
    QString postalCode;
    QString country;

    // The address on one line: street, sub-locality, city, sub-administrative area, state,
    // country, postal code, in this order, joined by ", ". A part is left out when it is
    // empty or only white space; a used part goes in unchanged (not trimmed).
    QString oneLine() const;
    bool isEmpty() const;

    bool operator==(const PostalAddress&) const = default;
};
