#pragma once

#include <QString>

// One labelled value of the code page: the text, or one field of a contact card.
struct QRCodeContent
{
    QString title; // already looked up in the string tables
    QString value;
    int tag = 0; // a contact card's field number (0 to 7); 0 for every other row

    bool operator==(const QRCodeContent&) const = default;
};
