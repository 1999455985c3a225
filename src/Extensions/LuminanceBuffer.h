#pragma once

#include "Extensions/LuminanceView.h"

#include <QPoint>
#include <QPointF>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QTransform;

// An owned 8-bit luminance image, packed tightly, and the pixel work the code reader does on
// copies of what it reads: inverting, binarizing, resampling and painting found symbols out.
class LuminanceBuffer
{
public:
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;

    LuminanceBuffer() = default;
    LuminanceBuffer(int w, int h, std::uint8_t fill = 0);

    LuminanceView view() const { return {pixels.data(), width, height, width, 1}; }

    static LuminanceBuffer copyOf(const LuminanceView& view, bool invert = false);

    // The half side of the square binarized() averages over, for a whole image.
    static int binarizationRadius(const LuminanceView& image);
    // Black (0) where a pixel is darker than the mean of the square of half side `r` around
    // it, white (255) elsewhere, computed once for many reads of parts of the image with the
    // library's fixed threshold (which is much cheaper than its own local one, per read).
    static LuminanceBuffer binarized(const LuminanceView& view, int r);

    // A width x height image whose pixel p shows the image at toImage(p), bilinearly
    // interpolated. Outside the image: the edge pixels repeated, or `outside` when given.
    static LuminanceBuffer resampled(const LuminanceView& image, const QTransform& toImage,
                                     int width, int height,
                                     std::optional<std::uint8_t> outside = {});

    // The image shrunk by a whole `factor`, each pixel the mean of its factor x factor block.
    static LuminanceBuffer shrunk(const LuminanceView& image, int factor);

    // Paints the linear symbol with these corners (top-left, top-right, bottom-right,
    // bottom-left) light, quiet zones included, so that the next read finds the next symbol.
    // The reader reports the rows it read the symbol on, which may be a sliver of its bars:
    // the band follows the bars' pattern up and down to their ends. `grow` widens the band
    // when an earlier mask missed part of the symbol.
    void maskLinear(const std::array<QPoint, 4>& corners, int grow);

private:
    std::uint8_t sample(QPointF p) const;
    bool inside(QPointF p) const;
    std::vector<bool> profile(QPointF from, QPointF to, int samples) const;
    qreal barExtent(QPointF start, QPointF end, QPointF n) const;
    void fillRectangle(QPointF origin, QPointF u, qreal length, QPointF n, qreal depth);
};
