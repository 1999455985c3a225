#pragma once

#include "Extensions/Contact.h"

#include <QByteArray>
#include <QList>

// Writes contacts as vCard 3.0 text, UTF-8, that VCardReader reads back to equal contacts.
//
// - Lines end in CR LF and are folded at 75 octets, never inside a UTF-8 sequence.
// - Text values are escaped ("\\" "\n" "\," "\;"); URLs escape only "\\" and line breaks.
//   No value or label can start a line of its own, so none can add or end a property or card.
// - N and FN are always written (3.0 requires both); ORG, TITLE, NOTE when set.
// - A labelled entry is grouped with an "X-ABLabel" property holding its label:
//     item1.TEL:+41 79 123 45 67
//     item1.X-ABLabel:mobile
//   Entries keep the group they were read in unless another entry already uses it.
// - Postal addresses go in the standard ADR components (;;street;city;state;postal
//   code;country: post-office box and extended address stay empty). Sub-locality and
//   sub-administrative area have no ADR component: they are written as properties of the
//   address's group, where other readers ignore them and ours reads them back:
//     item2.ADR:;;1 Main St;Springfield;IL;62701;USA
//     item2.X-GLIMMET-SUBLOCALITY:Downtown
//     item2.X-GLIMMET-SUBADMINAREA:Sangamon
// - Contact::otherProperties are written back after the modelled fields, unchanged.
class VCardWriter
{
public:
    static QByteArray write(const QList<Contact>& contacts);
};
