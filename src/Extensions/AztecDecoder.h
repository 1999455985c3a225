#pragma once

#include "Extensions/LuminanceView.h"

#include <QPointF>
#include <QString>
#include <QTransform>
#include <array>
#include <optional>
#include <vector>

// Reads a compact or full Aztec symbol around a located bull's-eye on its own: the mode
// message in whichever of the eight turns and mirrorings the symbol lies, the data layers
// sampled module by module (each module the mean of a small area, thresholded against its
// neighbourhood, so that blur does not tip it), the words mended with their Reed–Solomon
// check words and the text decoded. The library we read Aztec with gives up on blurred or
// curved symbols and mistakes the padding after a binary shift for data; this does neither.
class AztecDecoder
{
public:
    struct Symbol
    {
        QString text;
        // The symbol's outer corners in image pixels: its top-left, top-right, bottom-right
        // and bottom-left as the symbol reads.
        std::array<QPointF, 4> corners;
        bool compact = false;
        int layers = 0;
        int dataWords = 0;
        bool readerInit = false;
        // Words (of the mode message and the data) the check words mended.
        int corrected = 0;
    };

    // The symbol around the bull's-eye that `toImage` maps module coordinates (the centre
    // module's centre at (0, 0), one unit a module) onto; `darkCentre` false for a
    // light-on-dark symbol. None when it does not decode with its check words agreeing.
    static std::optional<Symbol> read(const LuminanceView& image, const QTransform& toImage,
                                      bool darkCentre);

    // The text that the data bits (unstuffed, padding included) stand for; none when they
    // break the encoding's rules.
    static std::optional<QString> decodeText(const std::vector<bool>& bits);
};
