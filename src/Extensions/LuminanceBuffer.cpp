/*
 * Makes working copies of gray pictures and changes them at pixel level. The static functions read
 * a borrowed view, whatever its strides, and return a new, tightly packed buffer, so the source is
 * left as it was. maskLinear() instead paints into its own buffer: it finds the symbol's axis from
 * the corners, lets barExtent() follow the bars to both sides by comparing profile() lines, and
 * hands the resulting band to fillRectangle(). Pixel centres lie at whole coordinates, with y
 * growing downwards.
 */
#include "Extensions/LuminanceBuffer.h"

#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstddef>

// Negative sizes count as 0 and give an empty buffer, so the pixel count always equals width times
// height.
LuminanceBuffer::LuminanceBuffer(int w, int h, std::uint8_t fill)
    : pixels(size_t(std::max(0, w)) * size_t(std::max(0, h)), fill)
    , width(std::max(0, w))
    , height(std::max(0, h))
{}

LuminanceBuffer LuminanceBuffer::copyOf(const LuminanceView& view, bool invert)
{
    LuminanceBuffer buffer(view.width, view.height);
    std::uint8_t* out = buffer.pixels.data();
    // XOR with 0xff is 255 minus the value (48 becomes 207); XOR with 0 leaves it, so one loop
    // serves both cases.
    const std::uint8_t flip = invert ? 0xff : 0;
    for (int y = 0; y < view.height; ++y) {
        const std::uint8_t* in = view.row(y);
        for (int x = 0; x < view.width; ++x, in += view.pixelStride)
            *out++ = std::uint8_t(*in ^ flip);
    }
    return buffer;
}

int LuminanceBuffer::binarizationRadius(const LuminanceView& image)
{
    // A 1920 x 1080 picture gets 1080 / 32 = 33; a 640 x 480 one would get 15 and is raised to 16.
    return std::max(16, std::min(image.width, image.height) / 32);
}

// The square's sum is built in two passes, along rows and then down columns. Each window slides by
// adding the pixel that enters and subtracting the one that leaves, so the cost per pixel does not
// grow with `r`.
LuminanceBuffer LuminanceBuffer::binarized(const LuminanceView& view, int r)
{
    const int w = view.width, h = view.height;
    // Horizontal box sums, then a running vertical sum of them.
    std::vector<std::uint16_t> rowSums(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* in = view.row(y);
        std::uint16_t* out = rowSums.data() + size_t(y) * size_t(w);
        int sum = 0;
        // The window of x = 0 reaches only to the right; it is summed in full once, and the loop
        // below just moves it.
        for (int x = 0; x <= std::min(r, w - 1); ++x)
            sum += in[x * view.pixelStride];
        for (int x = 0; x < w; ++x) {
            out[x] = std::uint16_t(sum);
            if (x + r + 1 < w)
                sum += in[(x + r + 1) * view.pixelStride];
            if (x - r >= 0)
                sum -= in[(x - r) * view.pixelStride];
        }
    }
    std::vector<std::uint32_t> columns(size_t(w), 0);
    // A sign of -1 takes a row out again: the cast negative number wraps around, and unsigned
    // addition modulo 2^32 then gives the exact difference.
    const auto addRow = [&](int y, int sign) {
        const std::uint16_t* row = rowSums.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x)
            columns[size_t(x)] += std::uint32_t(sign * row[x]);
    };
    // Before the first output row, the columns must hold rows 0 to r, the part of its window that
    // lies inside the image.
    for (int y = 0; y <= std::min(r, h - 1); ++y)
        addRow(y, 1);
    LuminanceBuffer buffer(w, h);
    std::vector<int> columnsCounted(static_cast<size_t>(w));
    // Windows are cut off at the edges, so the mean must divide by the pixels really summed: with
    // r = 16 and w = 100 that is 17 columns at x = 0 and 33 at x = 50.
    for (int x = 0; x < w; ++x)
        columnsCounted[size_t(x)] = std::min(w - 1, x + r) - std::max(0, x - r) + 1;
    for (int y = 0; y < h; ++y) {
        const int rows = std::min(h - 1, y + r) - std::max(0, y - r) + 1;
        const std::uint8_t* in = view.row(y);
        std::uint8_t* out = buffer.pixels.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            // Darker than the mean by more than 4.
            const int n = rows * columnsCounted[size_t(x)];
            // Both sides are multiplied by the pixel count to avoid a division. With a mean of
            // 100, 95 turns black and 96 stays white, so slight noise on an even background leaves
            // no specks.
            out[x] = (int(in[x * view.pixelStride]) + 4) * n < int(columns[size_t(x)]) ? 0 : 0xff;
        }
        // The window moves on only after row y is written: row y + r + 1 enters and row y - r
        // leaves, ready for y + 1.
        if (y + r + 1 < h)
            addRow(y + r + 1, 1);
        if (y - r >= 0)
            addRow(y - r, -1);
    }
    return buffer;
}

LuminanceBuffer LuminanceBuffer::resampled(const LuminanceView& image, const QTransform& toImage,
                                           int width, int height,
                                           std::optional<std::uint8_t> outside)
{
    LuminanceBuffer buffer(width, height);
    if (image.isNull() || width <= 0 || height <= 0)
        return buffer;
    // An affine map is fully described by where the origin goes and by the steps for one pixel
    // right and one down; the perspective branch does not use these steps.
    const QPointF origin = toImage.map(QPointF(0, 0));
    const QPointF stepX = toImage.map(QPointF(1, 0)) - origin;
    const QPointF stepY = toImage.map(QPointF(0, 1)) - origin;
    const qreal maxX = image.width - 1, maxY = image.height - 1;
    if (!toImage.isAffine()) {
        // A perspective map does not step evenly: every pixel is mapped on its own.
        for (int v = 0; v < height; ++v) {
            std::uint8_t* out = buffer.pixels.data() + size_t(v) * size_t(width);
            for (int u = 0; u < width; ++u) {
                const QPointF p = toImage.map(QPointF(u, v));
                if (outside && (p.x() < 0 || p.y() < 0 || p.x() > maxX || p.y() > maxY)) {
                    out[u] = *outside;
                    continue;
                }
                const qreal px = std::clamp(p.x(), 0.0, maxX), py = std::clamp(p.y(), 0.0, maxY);
                const int x0 = int(px), y0 = int(py);
                // In the last column and row the neighbour is the pixel itself, which keeps the
                // interpolation inside the image.
                const int x1 = std::min(x0 + 1, image.width - 1);
                const int y1 = std::min(y0 + 1, image.height - 1);
                const qreal fx = px - x0, fy = py - y0;
                const qreal top = image.at(x0, y0) * (1 - fx) + image.at(x1, y0) * fx;
                const qreal bottom = image.at(x0, y1) * (1 - fx) + image.at(x1, y1) * fx;
                out[u] = std::uint8_t(top * (1 - fy) + bottom * fy + 0.5);
            }
        }
        return buffer;
    }
    // An affine map steps evenly: positions in fixed point (32 fraction bits, exact enough
    // over any row), weights in 16 bits. The turned and rescaled copies of a whole picture
    // spend most of a still image's extra passes here.
    using Fixed = std::int64_t;
    constexpr int shift = 32;
    constexpr Fixed one = Fixed(1) << shift;
    const auto fixed = [](qreal value) { return Fixed(std::llround(value * qreal(one))); };
    const Fixed limitX = Fixed(image.width - 1) << shift, limitY = Fixed(image.height - 1) << shift;
    const Fixed dx = fixed(stepX.x()), dy = fixed(stepX.y());
    const int stride = image.rowStride, pixel = image.pixelStride;
    for (int v = 0; v < height; ++v) {
        std::uint8_t* out = buffer.pixels.data() + size_t(v) * size_t(width);
        // Each row starts from a freshly computed position, so the rounding error of dx and dy
        // adds up over one row at most.
        const QPointF start = origin + stepY * v;
        Fixed fx = fixed(start.x()), fy = fixed(start.y());
        for (int u = 0; u < width; ++u, fx += dx, fy += dy) {
            if (outside && (fx < 0 || fy < 0 || fx > limitX || fy > limitY)) {
                out[u] = *outside;
                continue;
            }
            const Fixed px = std::clamp<Fixed>(fx, 0, limitX),
                        py = std::clamp<Fixed>(fy, 0, limitY);
            const int x0 = int(px >> shift), y0 = int(py >> shift);
            // At the right and bottom edges the offset to the neighbour is 0, so the pixel is
            // blended with itself and nothing past the image is read.
            const int right = x0 + 1 < image.width ? pixel : 0;
            const int down = y0 + 1 < image.height ? stride : 0;
            // The upper 16 bits of the fraction are the weight: x = 2.25 gives x0 = 2 and wx =
            // 0x4000, a quarter.
            const std::uint32_t wx = std::uint32_t(px >> (shift - 16)) & 0xffff;
            const std::uint32_t wy = std::uint32_t(py >> (shift - 16)) & 0xffff;
            const std::uint8_t* at = image.data + ptrdiff_t(y0) * stride + ptrdiff_t(x0) * pixel;
            const std::uint64_t top =
                std::uint64_t(at[0]) * (0x10000 - wx) + std::uint64_t(at[right]) * wx;
            const std::uint64_t bottom =
                std::uint64_t(at[down]) * (0x10000 - wx) + std::uint64_t(at[down + right]) * wx;
            // Each pair of weights adds up to 2^16, so the result is scaled by 2^32; adding 2^31
            // rounds it. Pixels 100 and 200 with wx = 0x4000 and wy = 0 give 125.
            out[u] =
                std::uint8_t((top * (0x10000 - wy) + bottom * wy + (std::uint64_t(1) << 31)) >> 32);
        }
    }
    return buffer;
}

LuminanceBuffer LuminanceBuffer::shrunk(const LuminanceView& image, int factor)
{
    factor = std::max(1, factor);
    // Only whole blocks count: a width of 100 with factor 3 gives 33 pixels, and the last source
    // column is left out.
    LuminanceBuffer buffer(image.width / factor, image.height / factor);
    std::vector<std::uint32_t> sums(size_t(buffer.width));
    const std::uint32_t area = std::uint32_t(factor * factor);
    for (int y = 0; y < buffer.height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int dy = 0; dy < factor; ++dy) {
            const std::uint8_t* in = image.row(y * factor + dy);
            for (int x = 0; x < buffer.width; ++x) {
                for (int dx = 0; dx < factor; ++dx, in += image.pixelStride)
                    sums[size_t(x)] += *in;
            }
        }
        std::uint8_t* out = buffer.pixels.data() + size_t(y) * size_t(buffer.width);
        // Half the area is added to round to the nearest value: a 2 x 2 block with sum 10 gives
        // (10 + 2) / 4 = 3.
        for (int x = 0; x < buffer.width; ++x)
            out[x] = std::uint8_t((sums[size_t(x)] + area / 2) / area);
    }
    return buffer;
}

void LuminanceBuffer::maskLinear(const std::array<QPoint, 4>& corners, int grow)
{
    const QPointF tl = corners[0], tr = corners[1], br = corners[2], bl = corners[3];
    // The symbol's axis runs between the middles of its left and right sides, so it crosses all
    // the bars even when the symbol is tilted.
    const QPointF start = (tl + bl) / 2, end = (tr + br) / 2;
    QPointF along = end - start;
    qreal length = std::hypot(along.x(), along.y());
    // So short an axis gives no usable direction, and at length 0 the division below would fail.
    if (length < 2)
        return;
    const QPointF u = along / length;
    // The axis turned by a quarter: for a symbol running right, (1, 0) becomes (0, 1), which
    // points down in the image. Hence `n` leads below and -n above.
    const QPointF n(-u.y(), u.x());
    qreal below = barExtent(start, end, n), above = barExtent(start, end, -n);
    // With `grow` 0 the measured extent alone decides. With 1 and a length of 200, each side
    // reaches at least 30 pixels, plus the margin of 4.
    const qreal minimum = length * 0.15 * grow;
    below = std::max(below, minimum) + 4;
    above = std::max(above, minimum) + 4;
    const qreal quiet = length * 0.12 + 4;
    // The rectangle starts at its upper left corner, moved back along the axis by the quiet zone
    // and up by `above`.
    fillRectangle(start - u * quiet - n * above, u, length + 2 * quiet, n, above + below);
}

std::uint8_t LuminanceBuffer::sample(QPointF p) const
{
    const int x = std::clamp(int(p.x() + 0.5), 0, width - 1);
    const int y = std::clamp(int(p.y() + 0.5), 0, height - 1);
    return pixels[size_t(y) * size_t(width) + size_t(x)];
}

bool LuminanceBuffer::inside(QPointF p) const
{
    return p.x() >= 0 && p.y() >= 0 && p.x() < width && p.y() < height;
}

// Dark and light along the segment, against the segment's mean.
std::vector<bool> LuminanceBuffer::profile(QPointF from, QPointF to, int samples) const
{
    std::vector<int> values(static_cast<size_t>(samples));
    int sum = 0;
    for (int i = 0; i < samples; ++i) {
        // Samples sit in the middle of equal stretches: four of them lie at 1/8, 3/8, 5/8 and 7/8
        // of the segment.
        values[size_t(i)] = sample(from + (to - from) * (i + 0.5) / samples);
        sum += values[size_t(i)];
    }
    std::vector<bool> dark(static_cast<size_t>(samples));
    // Comparing with the line's own mean lets lines of different brightness match. An even line
    // has nothing below its mean and comes out all light.
    for (int i = 0; i < samples; ++i)
        dark[size_t(i)] = values[size_t(i)] * samples < sum;
    return dark;
}

// How far the bars' pattern along start-end continues in direction `n`.
qreal LuminanceBuffer::barExtent(QPointF start, QPointF end, QPointF n) const
{
    const int samples =
        std::clamp(int(std::hypot(end.x() - start.x(), end.y() - start.y())), 16, 2048);
    const std::vector<bool> reference = profile(start, end, samples);
    qreal extent = 0;
    int misses = 0;
    // Three failing lines in a row end the search, so one or two damaged ones inside the bars do
    // not.
    for (int step = 1; misses < 3; ++step) {
        const QPointF from = start + n * step, to = end + n * step;
        // sample() repeats the edge pixels beyond the image, so without this stop the pattern
        // could go on matching and the loop would not end.
        if (!inside(from) || !inside(to))
            break;
        const std::vector<bool> here = profile(from, to, samples);
        int differing = 0;
        for (int i = 0; i < samples; ++i)
            differing += here[size_t(i)] != reference[size_t(i)];
        // More than a fifth must differ: of 200 samples, 40 still match and 41 are a miss.
        if (differing * 5 > samples) {
            ++misses;
        } else {
            misses = 0;
            // Only matching lines move the extent, so the misses that end the search are not
            // counted.
            extent = step;
        }
    }
    return extent;
}

// Fills the rectangle from `origin`, `length` along u and `depth` along n, with white.
void LuminanceBuffer::fillRectangle(QPointF origin, QPointF u, qreal length, QPointF n, qreal depth)
{
    // The bounds start inside out, so that the corners below pull them in; the box then limits the
    // scan to pixels near the rectangle.
    qreal left = width, right = 0, top = height, bottom = 0;
    for (const QPointF& p :
         {origin, origin + u * length, origin + n * depth, origin + u * length + n * depth}) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    const int x0 = std::max(0, int(std::floor(left))),
              x1 = std::min(width - 1, int(std::ceil(right)));
    const int y0 = std::max(0, int(std::floor(top))),
              y1 = std::min(height - 1, int(std::ceil(bottom)));
    for (int y = y0; y <= y1; ++y) {
        std::uint8_t* row = pixels.data() + size_t(y) * size_t(width);
        for (int x = x0; x <= x1; ++x) {
            const qreal dx = x - origin.x(), dy = y - origin.y();
            // Projected onto the two perpendicular unit vectors, a pixel's offset becomes its
            // position along the length and the depth, which makes the test work for any tilt.
            // Half a pixel of tolerance covers the border.
            const qreal a = dx * u.x() + dy * u.y(), b = dx * n.x() + dy * n.y();
            if (a >= -0.5 && a <= length + 0.5 && b >= -0.5 && b <= depth + 0.5)
                row[x] = 0xff;
        }
    }
}
