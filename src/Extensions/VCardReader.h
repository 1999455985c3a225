#pragma once

#include "Extensions/Contact.h"

#include <QByteArray>
#include <QList>

// Reads contact cards (vCard 2.1, 3.0 and 4.0) the way phones and address books write them.
//
// - Input bytes: UTF-8 (with or without byte-order mark), UTF-16 (with a byte-order mark, or
//   told by the zero byte beside the first letter) or UTF-32 with a byte-order mark.
//   Values in other encodings are read through their CHARSET parameter; a value that is not
//   valid UTF-8 and names no charset is read as Windows-1252.
// - Lines end in CR LF, LF or CR; folded lines are joined (a line starting with a space or
//   tab continues the previous one); quoted-printable values continue over soft line breaks;
//   2.1 base64 data may continue on unindented lines up to the blank line that ends it.
// - Names and parameter names in any case; parameters as "TYPE=a,b", "TYPE=a;TYPE=b",
//   quoted values and bare 2.1 values (";CELL"); groups ("item1.TEL" with
//   "item1.X-ABLabel").
// - Escapes "\," "\;" "\:" "\n" "\N" "\\" in 3.0 and 4.0 (and unknown VERSION); in 2.1 only
//   "\;" "\," and "\\", other backslashes being plain text there. Unknown escapes stay as
//   they are.
// - Every BEGIN:VCARD ... END:VCARD gives one contact, in text order; a card cut off before
//   its END:VCARD gives none. Text without a card gives an empty list.
// - Single-valued fields (N, FN, ORG, TITLE, NOTE) take their first occurrence; repeats and
//   every property the contact does not model go to Contact::otherProperties. An ADR's
//   sub-locality and sub-administrative area come from the X-GLIMMET-SUBLOCALITY and
//   X-GLIMMET-SUBADMINAREA properties of its group (see VCardWriter).
class VCardReader
{
public:
    static QList<Contact> read(const QByteArray& data);
};
