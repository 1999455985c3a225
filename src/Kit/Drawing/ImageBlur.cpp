/*
 * Blurs an image by running a sliding average along its rows, then its columns, three times over.
 * blurred() does this at full size, while blurredFast() shrinks the image, hands it to blurred()
 * with a smaller sigma and enlarges the result.
 */
#include "Kit/Drawing/ImageBlur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One box pass of half-width r over `count` contiguous pixels of `src`, written to `dst`
// at `stride` apart. Edges repeat the border pixel so that borders do not darken.
void boxPass(const quint32* src, quint32* dst, int count, int stride, int r)
{
    // Without a radius the pixels are still copied, as the caller expects dst to be filled.
    if (r <= 0 || count <= 0) {
        for (int i = 0; i < count; ++i)
            dst[i * stride] = src[i];
        return;
    }
    const int window = 2 * r + 1;
    // Subtracting wraps around in unsigned arithmetic, yet the sums come out right because a
    // window's true total is never negative.
    quint32 sum[4] = {0, 0, 0, 0};
    auto add = [&sum](quint32 p, int sign) {
        sum[0] += sign * int(p & 0xff);
        sum[1] += sign * int((p >> 8) & 0xff);
        sum[2] += sign * int((p >> 16) & 0xff);
        sum[3] += sign * int((p >> 24) & 0xff);
    };
    auto at = [&](int i) { return src[std::clamp(i, 0, count - 1)]; };
    for (int i = -r; i <= r; ++i)
        add(at(i), 1);
    for (int i = 0; i < count; ++i) {
        dst[i * stride] = (sum[0] / window) | ((sum[1] / window) << 8) | ((sum[2] / window) << 16) |
                          ((sum[3] / window) << 24);
        // Slides the window on by one: with r = 2, going from pixel 5 to 6 adds pixel 8 and drops
        // pixel 3, so the cost does not depend on r.
        add(at(i + r + 1), 1);
        add(at(i - r), -1);
    }
}

} // namespace

// Three boxes of width w have a variance of (w * w - 1) / 4 together; setting that to sigma
// squared gives r. A sigma of 3 yields 2.54, rounded to r = 3.
QImage ImageBlur::blurred(const QImage& image, qreal sigma)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (sigma <= 0.1 || result.isNull())
        return result;
    // Three box passes of this width approximate a gaussian of the given sigma.
    const int r = std::max(1, int(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0)));
    const int w = result.width();
    const int h = result.height();
    const int stride = result.bytesPerLine() / 4;
    auto* pixels = reinterpret_cast<quint32*>(result.bits());
    // Holds a copy of the row or column, since boxPass() overwrites pixels its window still has to
    // read.
    std::vector<quint32> line(std::max(w, h));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            quint32* row = pixels + y * stride;
            std::copy(row, row + w, line.begin());
            boxPass(line.data(), row, w, 1, r);
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                line[y] = pixels[y * stride + x];
            boxPass(line.data(), pixels + x, h, stride, r);
        }
    }
    return result;
}

QImage ImageBlur::blurredFast(const QImage& image, qreal sigma, int downscale)
{
    if (image.isNull())
        return image;
    downscale = std::max(1, downscale);
    const QSize small(std::max(1, image.width() / downscale),
                      std::max(1, image.height() / downscale));
    QImage reduced = image.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Sigma shrinks with the image: 12 at a downscale of 4 becomes 3.
    QImage blurredSmall = blurred(reduced, sigma / downscale);
    return blurredSmall.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
