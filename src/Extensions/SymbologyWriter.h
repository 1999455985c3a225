#pragma once

#include "Extensions/CodeImages.h"

#include <QList>
#include <QRect>
#include <QString>

// The modules of a symbol in any of the symbologies Glimmet reads, named as the reader names
// them ("EAN-13", "Aztec"…), and the quiet zone each asks for. QR codes are written by
// libqrencode and Code 128 by CodeImages as before; the others by zxing-cpp's writers.
class SymbologyWriter
{
public:
    struct QuietZone
    {
        int left = 0;
        int right = 0;
        int top = 0; // and bottom; 0 for linear codes
    };

    // One of CodeReader::symbologies().
    static bool isKnown(const QString& symbology);
    // A linear (one-row) symbology: bars of one height, quiet zones left and right only.
    static bool isLinear(const QString& symbology);
    // EAN-13, EAN-8 and UPC-E carry their digits under the bars.
    static bool hasHumanReadableDigits(const QString& symbology);
    static QuietZone quietZone(const QString& symbology);
    // The digits under an EAN/UPC symbol as printed on products, each centred under the
    // seven modules that encode it (the first digit of an EAN-13 and the outer digits of a
    // UPC-E in the quiet zones), drawn as the dots of a 5 x 7 figure: rectangles in modules,
    // x from the left edge of the quiet zone `left` modules wide, y from the top of the
    // digits band (CodeImages::humanReadableHeight high). None for other symbologies.
    static QList<QRect> humanReadable(const QString& symbology, const QString& digits, int left);

    // The symbol without its quiet zone; null when `text` cannot be written in the
    // symbology (`problem` says why) or is empty. A PDF417 row is several modules high, as
    // zxing-cpp writes it.
    static CodeImages::Symbol symbol(const QString& symbology, const QString& text,
                                     CodeImages::Problem* problem = nullptr);
};
