#pragma once

#include "Extensions/Contact.h"
#include "Model/QRCodeContentType.h"
#include "Model/QRCodeType.h"

#include <QString>
#include <optional>

class Code;

// What a code's text means: its payload kind, the contact card it holds and the short text
// lists and cells show for it.
class CodeText
{
public:
    // Fills a freshly inserted code from scanned text: stamps the time, sets the symbol kind,
    // keeps the text unchanged and decides the payload kind (a QR text that is exactly one
    // link is a url; one holding "BEGIN:VCARD" and "END:VCARD" is a vcard; anything else,
    // and every barcode, is a string). Does not save.
    static void fillFromText(Code& code, const QString& text, QRCodeType type);
    // fillFromText for a code read or made in `symbology` (one of CodeReader::symbologies()):
    // its kind follows from the symbology, which is kept.
    static void fillInSymbology(Code& code, const QString& text, const QString& symbology);
    // The payload kind fillFromText gives a text of that symbol kind.
    static QRCodeContentType contentTypeOf(const QString& text, QRCodeType type);

    // The first contact of a QR contact-card payload; none for other codes or an unreadable
    // card.
    static std::optional<Contact> contact(const Code& code);
    // Replaces the payload by the vCard of the contact, or clears it for none. Leaves the
    // payload kind alone and does not save.
    static void setContact(Code& code, const std::optional<Contact>& contact);

    // The code's text for lists, map callouts and cells: for a contact card its name and
    // organisation lines (or, without those, its phone and e-mail lines); else the raw text;
    // else the "t_no_data" text.
    static QString displayText(const Code& code);
    // The text lists, their screen-reader names, map callouts and a printed history show,
    // where others may read along: what the code's text says (a Wi-Fi network's name, an
    // event's summary and date, a key's issuer and account…), else displayText with any
    // secret as dots. Never a Wi-Fi password or a key's secret.
    static QString displayTextWithPasswordHidden(const Code& code);
    // The label shown beside it: "Text", "Link", "Contact", "Wi-Fi", "Event"…
    static QString kindTitle(const Code& code);
    // A contact's name and organisation lines, or, without those, its phone and e-mail lines.
    static QString contactText(const Contact& contact);
};
