#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// The check characters of the barcodes Glimmet reads, and the form in which it reports the
// numbers of retail and shipping barcodes, whichever engine read them: UPC-E as its eight
// digits, UPC-A as the EAN-13 it is (a leading 0), no 2- or 5-digit add-on in the text.
class CheckDigits
{
public:
    // The digits end with the GS1 check digit of the others (EAN-8, EAN-13, UPC-A, ITF-14).
    static bool gs1Valid(QStringView digits);
    // The last character is the modulo 43 check character of the others (Code 39).
    static bool mod43Valid(QStringView text);

    // The 12-digit UPC-A number an 8-digit UPC-E number stands for; empty when the text is
    // not a UPC-E number (number system 0 or 1).
    static QString expandedUpcE(QStringView upcE);
    // The 8-digit UPC-E form of a 12-digit UPC-A number; empty when it has none.
    static QString compressedUpcA(QStringView upcA);

    // The text to report for a symbol of `symbology` ("EAN-13", "EAN-8", "UPC-E", "ITF-14";
    // other symbologies pass unchanged) read as `text`: none when its check digit is wrong or
    // it is not a number of that symbology.
    static std::optional<QString> reported(const QString& symbology, const QString& text);
};
