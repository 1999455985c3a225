#pragma once

#include "Extensions/CodeImages.h"

#include <QByteArray>
#include <QColor>
#include <QString>

class Code;

// A code as a vector drawing (SVG 1.1): the symbol's modules or bars as filled rectangles in
// the foreground colour over the background colour, with the same quiet zones as the code
// images, so any SVG viewer shows it sharp at every size. One module is 6 units (points)
// wide, as on screen.
class CodeSvg
{
public:
    static constexpr int moduleSize = 6;

    // The code in its style's colours (the default style when it has none; nothing is
    // saved). Empty when the code cannot be drawn (`problem` says why).
    static QByteArray svg(Code& code, CodeImages::Problem* problem = nullptr);
    // A symbol of `text` as a QR code or a barcode in the given colours.
    static QByteArray qrCodeSvg(const QString& text, const QColor& foreground,
                                const QColor& background, CodeImages::Problem* problem = nullptr);
    static QByteArray barcodeSvg(const QString& text, const QColor& foreground,
                                 const QColor& background, CodeImages::Problem* problem = nullptr);
    // A symbol of `text` in any symbology the reader names, with its quiet zone (and an
    // EAN/UPC's digits under the bars).
    static QByteArray symbolSvg(const QString& symbology, const QString& text,
                                const QColor& foreground, const QColor& background,
                                CodeImages::Problem* problem = nullptr);

    // Writes svg(code) to `path` atomically; returns an error text, empty on success.
    static QString save(Code& code, const QString& path);
    // What to tell the user about a code that cannot be drawn ("t_code_too_long"…).
    static QString problemText(CodeImages::Problem problem);
};
