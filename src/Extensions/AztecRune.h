#pragma once

#include "Extensions/LuminanceView.h"

#include <QTransform>
#include <array>
#include <optional>

// An Aztec rune: an 11 x 11 symbol that is only a bull's-eye and its orientation ring, whose
// ring carries one number from 0 to 255 in place of a compact symbol's layer and word
// counts (28 bits, error-corrected like them and then every other bit flipped). The library
// we read Aztec with does not know runes, so they are decoded here.
class AztecRune
{
public:
    // The 11 x 11 modules, row by row from the top left; true is dark.
    using Modules = std::array<bool, 121>;

    // The number the modules carry, in whichever of the eight turns and mirrorings they were
    // seen; none when they are not a rune.
    static std::optional<int> decode(const Modules& modules);

    // The rune around the bull's-eye that `toImage` maps module coordinates (the centre
    // module at (0, 0)) onto; `darkCentre` false for a light-on-dark symbol.
    static std::optional<int> read(const LuminanceView& image, const QTransform& toImage,
                                   bool darkCentre);

    // A rune's text: its number in three digits.
    static QString text(int value);
};
