#pragma once

#include "Extensions/LuminanceView.h"

#include <QPoint>
#include <vector>

// A possible Aztec bull's-eye: its centre, module size and whether its centre is dark.
struct Bullseye
{
    QPoint centre;
    qreal module = 0;
    bool darkCentre = true;
};

// Zxing-cpp looks for an Aztec symbol only where the middle of the picture is. This finds the
// bull's-eyes anywhere (the rings cross every line through the centre as nine runs of equal
// width) so that the reader can be pointed at each of them.
class BullseyeFinder
{
public:
    explicit BullseyeFinder(const LuminanceView& image)
        : m_image(image)
    {}

    // At most `limit` bull's-eyes, top to bottom, of either polarity, looking along every
    // `minModule`-th row at least (a smaller module may be missed).
    std::vector<Bullseye> find(size_t limit, int minModule = 2) const;

    // The turn of the bull's-eye's squares in the image, in degrees within (-45, 45].
    static qreal angle(const LuminanceView& image, const Bullseye& eye);

private:
    void classifyRow(int y, std::vector<std::uint8_t>& dark) const;
    bool verticalRings(int x, int y, bool darkCentre, qreal module, int& centreY) const;
    int columnThreshold(int x, int y, int reach) const;

    const LuminanceView& m_image;
    mutable std::vector<int> m_prefix;
};
