#pragma once

#include "Extensions/BullseyeFinder.h"

#include <QTransform>
#include <optional>

// Where the modules around an Aztec bull's-eye lie in the image. Rays from the centre find
// the outer edge of the third dark ring, which every Aztec symbol has (compact or full); a
// line fitted to each of its four sides gives a square seen in perspective, and so a map
// from module coordinates to the image that follows a tilted or slanted symbol, which a turn
// alone cannot.
class BullseyeFrame
{
public:
    // Maps module coordinates (the centre module's centre at (0, 0), one unit a module) onto
    // image pixels; none when the rings do not make a clean square.
    static std::optional<QTransform> locate(const LuminanceView& image, const Bullseye& eye);
};
