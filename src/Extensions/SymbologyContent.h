#pragma once

#include <QString>
#include <optional>

// What each symbology holds, for codes made by hand: the text a symbol of it is written
// from, or the rule the text breaks. Nothing is changed silently: a check digit is added only
// where it was left out.
class SymbologyContent
{
public:
    // The symbology (one of CodeReader::symbologies()) a person names: any case, spaces and
    // hyphens optional ("ean13", "Data-Matrix", "qr"). None when there is no such.
    static std::optional<QString> named(const QString& name);

    struct Checked
    {
        std::optional<QString> text; // what to write; none when refused
        QString error;               // the rule broken, when refused
    };
    // EAN-8, EAN-13, UPC-E and ITF-14: digits only, the check digit computed when left out
    // and refused when wrong; Interleaved 2 of 5 an even number of digits; Code 39 its 43
    // characters (Code 39 Mod 43 gets its check character added); Code 93 and Code 128
    // ASCII; QR Code, Aztec, PDF417 and Data Matrix what their largest symbol holds.
    static Checked checked(const QString& symbology, const QString& text);
};
