#include "Extensions/CodeReader.h"

#include <QImage>
#include <QTransform>
#include <ZXing/ReadBarcode.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <vector>

namespace {

using ZXing::BarcodeFormat;
using ZXing::BarcodeFormats;
using FoundCode = CodeReader::FoundCode;
using Scope = CodeReader::Scope;

const QString qrCodeName = QStringLiteral("QR Code");

BarcodeFormats linearFormats()
{
    return BarcodeFormat::UPCE | BarcodeFormat::UPCA | BarcodeFormat::EAN8 | BarcodeFormat::EAN13 |
           BarcodeFormat::Code39 | BarcodeFormat::Code93 | BarcodeFormat::Code128 |
           BarcodeFormat::ITF;
}

BarcodeFormats matrixFormats()
{
    return BarcodeFormat::QRCode | BarcodeFormat::Aztec | BarcodeFormat::DataMatrix |
           BarcodeFormat::PDF417;
}

// The only way into zxing-cpp. Debian's zxing-cpp 1.4 is built with assertions, and one of
// them (in Result::operator==) ends the process whenever the library compares a linear
// symbol it read on several rows with another sighting of a linear symbol with the same
// text: the same barcode found again in a downscaled layer or after rotation, or two
// identical barcodes in one picture. Ordinary photos do that. A read that stops at its first
// symbol compares nothing, so every read that may return a linear symbol asks for one.
// Matrix symbols are told apart by position only and may be read many at a time.
ZXing::Results readSymbols(const LuminanceView& view, BarcodeFormats formats,
                           ZXing::DecodeHints hints = {})
{
    if (view.isNull())
        return {};
    hints.setFormats(formats);
    if (formats.testFlags(linearFormats()))
        hints.setMaxNumberOfSymbols(1);
    try {
        return ZXing::ReadBarcodes(ZXing::ImageView(view.data, view.width, view.height,
                                                    ZXing::ImageFormat::Lum, view.rowStride,
                                                    view.pixelStride),
                                   hints);
    } catch (const std::exception&) {
        // For example an image wider than the linear readers can take.
        return {};
    }
}

int code39Value(QChar c)
{
    static const QString alphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");
    return int(alphabet.indexOf(c));
}

// The last character is the modulo 43 check character of the others.
bool endsWithMod43Check(const QString& text)
{
    if (text.size() < 2)
        return false;
    int sum = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        const int value = code39Value(text[i]);
        if (value < 0)
            return false;
        sum += value;
    }
    return code39Value(text.back()) == sum % 43;
}

// Fourteen digits whose last is the GS1 check digit of the others.
bool isGtin14(const QString& text)
{
    if (text.size() != 14)
        return false;
    int sum = 0;
    for (int i = 0; i < 14; ++i) {
        if (!text[i].isDigit() || text[i].unicode() > u'9')
            return false;
        if (i < 13)
            sum += (text[i].unicode() - u'0') * (i % 2 == 0 ? 3 : 1);
    }
    return (10 - sum % 10) % 10 == text[13].unicode() - u'0';
}

FoundCode convert(const ZXing::Result& result, const QTransform& toImage = {})
{
    FoundCode code;
    QString text = QString::fromStdString(result.text());
    switch (result.format()) {
    case BarcodeFormat::UPCE:
        code.symbology = QStringLiteral("UPC-E");
        break;
    case BarcodeFormat::UPCA:
        // A UPC-A symbol is an EAN-13 symbol whose first digit is 0.
        code.symbology = QStringLiteral("EAN-13");
        if (result.isValid())
            text.prepend(QLatin1Char('0'));
        break;
    case BarcodeFormat::EAN8:
        code.symbology = QStringLiteral("EAN-8");
        break;
    case BarcodeFormat::EAN13:
        code.symbology = QStringLiteral("EAN-13");
        break;
    case BarcodeFormat::Code39:
        code.symbology = result.isValid() && endsWithMod43Check(text)
                             ? QStringLiteral("Code 39 Mod 43")
                             : QStringLiteral("Code 39");
        break;
    case BarcodeFormat::Code93:
        code.symbology = QStringLiteral("Code 93");
        break;
    case BarcodeFormat::Code128:
        code.symbology = QStringLiteral("Code 128");
        break;
    case BarcodeFormat::ITF:
        code.symbology = result.isValid() && isGtin14(text) ? QStringLiteral("ITF-14")
                                                            : QStringLiteral("Interleaved 2 of 5");
        break;
    case BarcodeFormat::Aztec:
        code.symbology = QStringLiteral("Aztec");
        break;
    case BarcodeFormat::PDF417:
        code.symbology = QStringLiteral("PDF417");
        break;
    case BarcodeFormat::DataMatrix:
        code.symbology = QStringLiteral("Data Matrix");
        break;
    case BarcodeFormat::QRCode:
        code.symbology = qrCodeName;
        break;
    default:
        return {};
    }
    if (result.isValid())
        code.text = text;
    const auto& position = result.position();
    for (int i = 0; i < 4; ++i) {
        const auto& p = position[size_t(i)];
        code.corners[size_t(i)] = toImage.map(QPointF(p.x, p.y)).toPoint();
    }
    return code;
}

QRectF boundsOf(const FoundCode& code)
{
    int left = code.corners[0].x(), right = left, top = code.corners[0].y(), bottom = top;
    for (const QPoint& p : code.corners) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(left, top, right - left, bottom - top);
}

// Two sightings of one symbol: the centre of one lies on (or next to) the other.
bool sameSymbol(const FoundCode& a, const FoundCode& b)
{
    if (a.symbology != b.symbology)
        return false;
    const QRectF ra = boundsOf(a), rb = boundsOf(b);
    const qreal slack = std::max({ra.width(), ra.height(), rb.width(), rb.height()}) * 0.6 + 4;
    return ra.adjusted(-slack, -slack, slack, slack).contains(rb.center()) ||
           rb.adjusted(-slack, -slack, slack, slack).contains(ra.center());
}

// An owned 8-bit luminance copy; the view packs it tightly.
class LuminanceBuffer
{
public:
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;

    static LuminanceBuffer copyOf(const LuminanceView& view, bool invert)
    {
        LuminanceBuffer buffer;
        buffer.width = view.width;
        buffer.height = view.height;
        buffer.pixels.resize(size_t(view.width) * size_t(view.height));
        std::uint8_t* out = buffer.pixels.data();
        const std::uint8_t flip = invert ? 0xff : 0;
        for (int y = 0; y < view.height; ++y) {
            const std::uint8_t* in = view.row(y);
            for (int x = 0; x < view.width; ++x, in += view.pixelStride)
                *out++ = std::uint8_t(*in ^ flip);
        }
        return buffer;
    }

    LuminanceView view() const { return {pixels.data(), width, height, width, 1}; }

    // The half side of the square binarized() averages over, for a whole image.
    static int binarizationRadius(const LuminanceView& image)
    {
        return std::max(16, std::min(image.width, image.height) / 32);
    }

    // Black (0) where a pixel is darker than the mean of the square of half side `r` around
    // it, white (255) elsewhere, computed once for many reads of parts of the image with the
    // library's fixed threshold (which is much cheaper than its own local one, per read).
    static LuminanceBuffer binarized(const LuminanceView& view, int r)
    {
        const int w = view.width, h = view.height;
        // Horizontal box sums, then a running vertical sum of them.
        std::vector<std::uint16_t> rowSums(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* in = view.row(y);
            std::uint16_t* out = rowSums.data() + size_t(y) * size_t(w);
            int sum = 0;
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
        const auto addRow = [&](int y, int sign) {
            const std::uint16_t* row = rowSums.data() + size_t(y) * size_t(w);
            for (int x = 0; x < w; ++x)
                columns[size_t(x)] += std::uint32_t(sign * row[x]);
        };
        for (int y = 0; y <= std::min(r, h - 1); ++y)
            addRow(y, 1);
        LuminanceBuffer buffer;
        buffer.width = w;
        buffer.height = h;
        buffer.pixels.resize(size_t(w) * size_t(h));
        std::vector<int> columnsCounted(static_cast<size_t>(w));
        for (int x = 0; x < w; ++x)
            columnsCounted[size_t(x)] = std::min(w - 1, x + r) - std::max(0, x - r) + 1;
        for (int y = 0; y < h; ++y) {
            const int rows = std::min(h - 1, y + r) - std::max(0, y - r) + 1;
            const std::uint8_t* in = view.row(y);
            std::uint8_t* out = buffer.pixels.data() + size_t(y) * size_t(w);
            for (int x = 0; x < w; ++x) {
                // Darker than the mean by more than 4.
                const int n = rows * columnsCounted[size_t(x)];
                out[x] =
                    (int(in[x * view.pixelStride]) + 4) * n < int(columns[size_t(x)]) ? 0 : 0xff;
            }
            if (y + r + 1 < h)
                addRow(y + r + 1, 1);
            if (y - r >= 0)
                addRow(y - r, -1);
        }
        return buffer;
    }

    // Paints the found linear symbol light, quiet zones included, so that the next read finds
    // the next symbol. The reader reports the rows it read the symbol on, which may be a
    // sliver of its bars: the band follows the bars' pattern up and down to their ends.
    // `grow` widens the band when an earlier mask missed part of the symbol.
    void maskLinear(const FoundCode& code, int grow)
    {
        const QPointF tl = code.corners[0], tr = code.corners[1], br = code.corners[2],
                      bl = code.corners[3];
        const QPointF start = (tl + bl) / 2, end = (tr + br) / 2;
        QPointF along = end - start;
        qreal length = std::hypot(along.x(), along.y());
        if (length < 2)
            return;
        const QPointF u = along / length;
        const QPointF n(-u.y(), u.x());
        qreal below = barExtent(start, end, n), above = barExtent(start, end, -n);
        const qreal minimum = length * 0.15 * grow;
        below = std::max(below, minimum) + 4;
        above = std::max(above, minimum) + 4;
        const qreal quiet = length * 0.12 + 4;
        fillRectangle(start - u * quiet - n * above, u, length + 2 * quiet, n, above + below);
    }

private:
    std::uint8_t sample(QPointF p) const
    {
        const int x = std::clamp(int(p.x() + 0.5), 0, width - 1);
        const int y = std::clamp(int(p.y() + 0.5), 0, height - 1);
        return pixels[size_t(y) * size_t(width) + size_t(x)];
    }

    bool inside(QPointF p) const
    {
        return p.x() >= 0 && p.y() >= 0 && p.x() < width && p.y() < height;
    }

    // Dark and light along the segment, against the segment's mean.
    std::vector<bool> profile(QPointF from, QPointF to, int samples) const
    {
        std::vector<int> values(static_cast<size_t>(samples));
        int sum = 0;
        for (int i = 0; i < samples; ++i) {
            values[size_t(i)] = sample(from + (to - from) * (i + 0.5) / samples);
            sum += values[size_t(i)];
        }
        std::vector<bool> dark(static_cast<size_t>(samples));
        for (int i = 0; i < samples; ++i)
            dark[size_t(i)] = values[size_t(i)] * samples < sum;
        return dark;
    }

    // How far the bars' pattern along start-end continues in direction `n`.
    qreal barExtent(QPointF start, QPointF end, QPointF n) const
    {
        const int samples =
            std::clamp(int(std::hypot(end.x() - start.x(), end.y() - start.y())), 16, 2048);
        const std::vector<bool> reference = profile(start, end, samples);
        qreal extent = 0;
        int misses = 0;
        for (int step = 1; misses < 3; ++step) {
            const QPointF from = start + n * step, to = end + n * step;
            if (!inside(from) || !inside(to))
                break;
            const std::vector<bool> here = profile(from, to, samples);
            int differing = 0;
            for (int i = 0; i < samples; ++i)
                differing += here[size_t(i)] != reference[size_t(i)];
            if (differing * 5 > samples) {
                ++misses;
            } else {
                misses = 0;
                extent = step;
            }
        }
        return extent;
    }

    // Fills the rectangle from `origin`, `length` along u and `depth` along n, with white.
    void fillRectangle(QPointF origin, QPointF u, qreal length, QPointF n, qreal depth)
    {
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
                const qreal a = dx * u.x() + dy * u.y(), b = dx * n.x() + dy * n.y();
                if (a >= -0.5 && a <= length + 0.5 && b >= -0.5 && b <= depth + 0.5)
                    row[x] = 0xff;
            }
        }
    }
};

// A possible Aztec bull's-eye: its centre, module size and whether its centre is dark.
struct Bullseye
{
    QPoint centre;
    qreal module = 0;
    bool darkCentre = true;
};

// Nine runs of alternating colour across a bull's-eye: the seven inner ones about equally
// wide. The outermost dark ring may run into dark modules beyond it, so the first and last
// runs need only be there.
bool evenRuns(const int* widths, qreal& module)
{
    int sum = 0;
    for (int i = 1; i < 8; ++i)
        sum += widths[i];
    module = sum / 7.0;
    if (module < 1.5)
        return false;
    for (int i = 1; i < 8; ++i) {
        if (widths[i] < module * 0.5 || widths[i] > module * 1.6)
            return false;
    }
    return widths[0] >= module * 0.5 && widths[8] >= module * 0.5;
}

// Zxing-cpp looks for an Aztec symbol only where the middle of the picture is. This finds the
// bull's-eyes anywhere (the rings cross every line through the centre as nine runs of equal
// width) so that the reader can be pointed at each of them.
class BullseyeFinder
{
public:
    explicit BullseyeFinder(const LuminanceView& image)
        : m_image(image)
    {}

    std::vector<Bullseye> find(size_t limit) const
    {
        std::vector<Bullseye> found;
        // A row through the centre module is all it takes; modules under two pixels are too
        // small to read anyway.
        const int step = std::max(2, m_image.height / 540);
        std::vector<std::uint8_t> dark(size_t(m_image.width));
        std::vector<int> runStart, runWidth;
        for (int y = 0; y < m_image.height && found.size() < limit; y += step) {
            classifyRow(y, dark);
            runStart.clear();
            runWidth.clear();
            for (int x = 0; x < m_image.width; ++x) {
                if (x == 0 || dark[size_t(x)] != dark[size_t(x - 1)]) {
                    runStart.push_back(x);
                    runWidth.push_back(0);
                }
                ++runWidth.back();
            }
            for (size_t j = 4; j + 4 < runWidth.size(); ++j) {
                qreal module = 0;
                if (!evenRuns(&runWidth[j - 4], module))
                    continue;
                const int cx = runStart[j] + runWidth[j] / 2;
                const bool darkCentre = dark[size_t(runStart[j])] != 0;
                int cy = y;
                if (!verticalRings(cx, y, darkCentre, module, cy))
                    continue;
                const bool known = std::any_of(found.begin(), found.end(), [&](const Bullseye& b) {
                    return b.darkCentre == darkCentre &&
                           std::abs(b.centre.x() - cx) + std::abs(b.centre.y() - cy) <
                               2 * std::max(b.module, module);
                });
                if (!known)
                    found.push_back({QPoint(cx, cy), module, darkCentre});
                if (found.size() >= limit)
                    break;
            }
        }
        return found;
    }

private:
    // Dark or light against the mean of the surrounding pixels, with a little hysteresis so
    // that noise on a flat area does not make runs.
    void classifyRow(int y, std::vector<std::uint8_t>& dark) const
    {
        const int width = m_image.width;
        const int radius = std::max(8, width / 40);
        const std::uint8_t* row = m_image.row(y);
        const int stride = m_image.pixelStride;
        m_prefix.resize(size_t(width) + 1);
        m_prefix[0] = 0;
        for (int x = 0; x < width; ++x)
            m_prefix[size_t(x) + 1] = m_prefix[size_t(x)] + row[x * stride];
        bool state = false;
        for (int x = 0; x < width; ++x) {
            const int a = std::max(0, x - radius), b = std::min(width, x + radius + 1);
            const int n = b - a;
            const int sum = m_prefix[size_t(b)] - m_prefix[size_t(a)];
            const int value = row[x * stride] * n;
            if (value < sum - 6 * n)
                state = true;
            else if (value > sum + 6 * n)
                state = false;
            dark[size_t(x)] = state;
        }
    }

    // The column through the candidate shows the same rings: four runs each way beyond the
    // centre run. Gives the vertical centre.
    bool verticalRings(int x, int y, bool darkCentre, qreal module, int& centreY) const
    {
        const int threshold = columnThreshold(x, y, int(module * 7));
        const auto isDark = [&](int yy) { return m_image.at(x, yy) < threshold; };
        if (isDark(y) != darkCentre)
            return false;
        int widths[9] = {};
        int up = y, down = y;
        while (up > 0 && isDark(up - 1) == darkCentre)
            --up;
        while (down + 1 < m_image.height && isDark(down + 1) == darkCentre)
            ++down;
        widths[4] = down - up + 1;
        int edge = up;
        for (int k = 3; k >= 0; --k) {
            const bool colour = (k % 2 == 0) == darkCentre;
            int n = 0;
            while (edge - 1 - n >= 0 && isDark(edge - 1 - n) == colour)
                ++n;
            if (n == 0)
                return false;
            widths[k] = n;
            edge -= n;
        }
        edge = down;
        for (int k = 5; k < 9; ++k) {
            const bool colour = (k % 2 == 0) == darkCentre;
            int n = 0;
            while (edge + 1 + n < m_image.height && isDark(edge + 1 + n) == colour)
                ++n;
            if (n == 0)
                return false;
            widths[k] = n;
            edge += n;
        }
        qreal vertical = 0;
        if (!evenRuns(widths, vertical) || vertical < module * 0.6 || vertical > module * 1.6)
            return false;
        centreY = (up + down) / 2;
        return true;
    }

    int columnThreshold(int x, int y, int reach) const
    {
        const int a = std::max(0, y - reach), b = std::min(m_image.height - 1, y + reach);
        int sum = 0;
        for (int yy = a; yy <= b; ++yy)
            sum += m_image.at(x, yy);
        return sum / (b - a + 1);
    }

    const LuminanceView& m_image;
    mutable std::vector<int> m_prefix;
};

// The turn of the bull's-eye's squares, in degrees within (-45, 45]. Rays from the centre
// find the inner edge of the second dark ring; that square's corners stick out, so the
// fourth harmonic of the edge's distance points at them.
qreal bullseyeAngle(const LuminanceView& image, const Bullseye& eye)
{
    const qreal m = eye.module;
    const int cx = eye.centre.x(), cy = eye.centre.y();
    const int reach = int(std::ceil(m * 7));
    long sum = 0;
    int count = 0;
    for (int y = std::max(0, cy - reach); y <= std::min(image.height - 1, cy + reach); ++y) {
        for (int x = std::max(0, cx - reach); x <= std::min(image.width - 1, cx + reach); ++x) {
            sum += image.at(x, y);
            ++count;
        }
    }
    const int threshold = count ? int(sum / count) : 128;
    qreal re = 0, im = 0;
    for (int ray = 0; ray < 180; ++ray) {
        const qreal theta = ray * M_PI / 90;
        const qreal dx = std::cos(theta), dy = std::sin(theta);
        bool dark = true;
        int edges = 0;
        for (qreal r = 0.5; r < m * 7; r += 0.5) {
            const int x = int(cx + dx * r + 0.5), y = int(cy + dy * r + 0.5);
            if (x < 0 || y < 0 || x >= image.width || y >= image.height)
                break;
            const bool here = image.at(x, y) < threshold;
            if (here == dark)
                continue;
            dark = here;
            if (++edges == 4) {
                re += r * std::cos(4 * theta);
                im += r * std::sin(4 * theta);
                break;
            }
        }
    }
    qreal corner = std::atan2(im, re) / 4 * 180 / M_PI; // a corner direction
    qreal side = corner - 45;
    while (side <= -45)
        side += 90;
    while (side > 45)
        side -= 90;
    return side;
}

// A width x height image whose pixel p shows the image at toImage(p), bilinearly
// interpolated. Outside the image: the edge pixels repeated, or `outside` when given.
LuminanceBuffer resampled(const LuminanceView& image, const QTransform& toImage, int width,
                          int height, std::optional<std::uint8_t> outside = {})
{
    LuminanceBuffer buffer;
    buffer.width = width;
    buffer.height = height;
    buffer.pixels.resize(size_t(width) * size_t(height));
    const QPointF origin = toImage.map(QPointF(0, 0));
    const QPointF stepX = toImage.map(QPointF(1, 0)) - origin;
    const QPointF stepY = toImage.map(QPointF(0, 1)) - origin;
    const qreal maxX = image.width - 1, maxY = image.height - 1;
    for (int v = 0; v < height; ++v) {
        std::uint8_t* out = buffer.pixels.data() + size_t(v) * size_t(width);
        QPointF p = origin + stepY * v;
        for (int u = 0; u < width; ++u, p += stepX) {
            if (outside && (p.x() < 0 || p.y() < 0 || p.x() > maxX || p.y() > maxY)) {
                out[u] = *outside;
                continue;
            }
            const qreal px = std::clamp(p.x(), 0.0, maxX), py = std::clamp(p.y(), 0.0, maxY);
            const int x0 = int(px), y0 = int(py);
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

// A window of the image centred on the bull's-eye and turned so that the symbol stands
// upright, `radius` pixels of the image each way, at about six pixels a module; `toImage`
// maps the window back onto the image.
LuminanceBuffer uprightWindow(const LuminanceView& image, const Bullseye& eye, qreal angle,
                              qreal radius, QTransform& toImage)
{
    const qreal scale = std::min({1.0, 6 / eye.module, 512 / radius});
    const int half = int(radius * scale);
    toImage = QTransform()
                  .translate(eye.centre.x(), eye.centre.y())
                  .rotate(angle)
                  .scale(1 / scale, 1 / scale)
                  .translate(-half, -half);
    return resampled(image, toImage, 2 * half + 1, 2 * half + 1);
}

// The whole image turned by `angle` degrees about its centre. The corners it leaves are
// black: a light ground there throws the linear readers' row thresholds off more often.
LuminanceBuffer turnedImage(const LuminanceView& image, qreal angle, QTransform& toImage)
{
    const QRectF turned =
        QTransform().rotate(angle).mapRect(QRectF(0, 0, image.width, image.height));
    const int width = int(std::ceil(turned.width())), height = int(std::ceil(turned.height()));
    toImage = QTransform()
                  .translate(image.width / 2.0, image.height / 2.0)
                  .rotate(-angle)
                  .translate(-width / 2.0, -height / 2.0);
    return resampled(image, toImage, width, height, 0);
}

class Search
{
public:
    Search(const LuminanceView& image, Scope scope)
        : m_image(image)
        , m_scope(scope)
    {}

    QList<FoundCode> run()
    {
        if (m_image.isNull())
            return {};
        commonPass(m_image, true);
        // Everything below runs only when the common pass decoded nothing.
        if (!m_decoded)
            commonPass(inverted(), false);
        if (!m_decoded)
            aztecPass();
        if (!m_decoded)
            dataMatrixPass(0, m_image.height);
        if (!m_decoded && m_scope == Scope::AllCodes)
            turnedLinearPass();
        return finish();
    }

    QList<FoundCode> runCommonOnly()
    {
        if (m_image.isNull())
            return {};
        commonPass(m_image, false);
        return finish();
    }

    // One camera frame: the common pass, then, when it decodes nothing, the extra pass
    // `step` (of CodeReader::FrameReader::extraPasses), each costing at most about half of
    // the common pass. Together they look where run() does.
    QList<FoundCode> runCommonAndStep(int step)
    {
        if (m_image.isNull())
            return {};
        commonPass(m_image, true);
        if (!m_decoded) {
            switch (step) {
            case 0:
                addAll(readSymbols(inverted(), matrixFormats(), hints(false)));
                break;
            case 1:
                addAll(readSymbols(inverted(), linearFormats(), hints(false)));
                break;
            case 2:
                aztecPass();
                break;
            case 3:
                dataMatrixPass(0, m_image.height / 2);
                break;
            default:
                dataMatrixPass(m_image.height / 2, m_image.height);
                break;
            }
        }
        return finish();
    }

private:
    QList<FoundCode> finish()
    {
        // Patterns inside a decoded symbol can look like a damaged symbol of another kind.
        m_found.removeIf([this](const FoundCode& code) {
            return !code.text &&
                   std::any_of(m_found.begin(), m_found.end(), [&](const FoundCode& other) {
                       return other.text && boundsOf(other).contains(boundsOf(code).center());
                   });
        });
        std::stable_partition(m_found.begin(), m_found.end(),
                              [](const FoundCode& code) { return code.text.has_value(); });
        if (m_scope == Scope::FirstCode && m_found.size() > 1)
            m_found.resize(1);
        return m_found;
    }

    // The image light-on-dark, made once when first needed.
    LuminanceView inverted()
    {
        if (m_inverted.pixels.empty())
            m_inverted = LuminanceBuffer::copyOf(m_image, true);
        return m_inverted.view();
    }

    bool enough() const { return m_scope == Scope::FirstCode && m_decoded; }

    // Keeps a new sighting unless it repeats one already kept; a decoded sighting replaces an
    // undecoded one of the same symbol.
    bool add(const FoundCode& code)
    {
        if (code.symbology.isEmpty())
            return false;
        for (FoundCode& known : m_found) {
            if (!sameSymbol(known, code))
                continue;
            if (!known.text && code.text) {
                known = code;
                m_decoded = true;
                return true;
            }
            if (known.text == code.text || !code.text)
                return false;
        }
        m_found.append(code);
        m_decoded = m_decoded || code.text.has_value();
        return true;
    }

    void addAll(const ZXing::Results& results, const QTransform& toImage = {})
    {
        for (const auto& result : results)
            add(convert(result, toImage));
    }

    static ZXing::DecodeHints hints(bool reportUndecoded)
    {
        ZXing::DecodeHints hints;
        hints.setReturnErrors(reportUndecoded);
        return hints;
    }

    void commonPass(const LuminanceView& view, bool reportUndecoded)
    {
        if (m_scope == Scope::FirstCode) {
            addAll(readSymbols(view, linearFormats() | matrixFormats(), hints(reportUndecoded)));
            // The one symbol asked for may be a sighting that did not decode while a
            // decodable one is in view too.
            if (reportUndecoded && !m_found.isEmpty() && !m_decoded)
                addAll(readSymbols(view, linearFormats() | matrixFormats(), hints(false)));
            return;
        }
        addAll(readSymbols(view, matrixFormats(), hints(reportUndecoded)));
        linearPass(view, reportUndecoded);
    }

    // Linear symbols come one per read (see readSymbols); each one found is painted over in a
    // copy before the next read.
    void linearPass(const LuminanceView& view, bool reportUndecoded, const QTransform& toImage = {})
    {
        constexpr int maxReads = 12;
        LuminanceBuffer masked;
        LuminanceView current = view;
        int grow = 1;
        for (int read = 0; read < maxReads; ++read) {
            const auto results = readSymbols(current, linearFormats(), hints(reportUndecoded));
            if (results.empty())
                return;
            const FoundCode here = convert(results.front());
            if (here.symbology.isEmpty())
                return;
            if (add(toImage.isIdentity() ? here : convert(results.front(), toImage))) {
                grow = 1;
            } else if (++grow > 3) {
                return; // the same symbol keeps coming back: stop rather than loop
            }
            if (masked.pixels.empty()) {
                masked = LuminanceBuffer::copyOf(view, false);
                current = masked.view();
            }
            masked.maskLinear(here, grow);
        }
    }

    // The linear readers scan rows and columns and miss bars turned much more than 15
    // degrees from either: a still image is read again turned by 30 degrees each way.
    void turnedLinearPass()
    {
        for (const qreal angle : {30.0, -30.0}) {
            QTransform toImage;
            const LuminanceBuffer turned = turnedImage(m_image, angle, toImage);
            linearPass(turned.view(), false, toImage);
        }
    }

    // Aztec symbols away from the middle, or turned more than a few degrees, which the
    // library misses as well: each bull's-eye is read again from a window centred on it and
    // turned upright.
    void aztecPass()
    {
        constexpr size_t maxCandidates = 12;
        for (const Bullseye& eye : BullseyeFinder(m_image).find(maxCandidates)) {
            const LuminanceView source = eye.darkCentre ? m_image : inverted();
            const qreal angle = bullseyeAngle(source, eye);
            // The largest symbol reaches 76 modules from its centre. How the library
            // thresholds a blurred symbol depends on where its blocks fall, so a tighter
            // window gets a second try.
            const qreal radius =
                std::min<qreal>(eye.module * 80, std::max(m_image.width, m_image.height));
            for (const qreal reach : {radius, radius / 4}) {
                if (reach < eye.module * 8)
                    continue;
                QTransform toImage;
                const LuminanceBuffer window = uprightWindow(source, eye, angle, reach, toImage);
                const qsizetype before = m_found.size();
                addAll(readSymbols(window.view(), BarcodeFormat::Aztec, hints(false)), toImage);
                if (m_found.size() > before)
                    break;
            }
            if (enough())
                return;
        }
    }

    // Zxing-cpp looks for a Data Matrix symbol along the middle row only: read horizontal
    // bands whose middle rows step down the picture. A still image gets narrow bands closely
    // spaced for small symbols, then wider ones for larger symbols, in both polarities; a
    // camera frame, whose user aims at the code, one coarser set. Only the bands whose middle
    // row lies in [fromRow, toRow) are read, and only the rows they cover are binarized.
    void dataMatrixPass(int fromRow, int toRow)
    {
        struct Band
        {
            int top;
            int height;
        };
        const bool still = m_scope == Scope::AllCodes;
        const int height = m_image.height;
        std::vector<Band> bands;
        for (const int parts : still ? std::vector<int>{16, 8, 4} : std::vector<int>{8}) {
            const int step = std::max(1, height / parts);
            const int reach = still ? step : step * 3 / 2;
            for (int y = step; y < height; y += step) {
                if (y < fromRow || y >= toRow || std::abs(y - height / 2) < step / 2)
                    continue; // the common pass looked along the middle
                const int r = std::min({y, height - y, reach});
                if (r >= 8)
                    bands.push_back({y - r, 2 * r});
            }
        }
        if (bands.empty())
            return;
        // The rows the bands cover, with the binarization's reach around them so that they
        // come out as they would from the whole image.
        const int radius = LuminanceBuffer::binarizationRadius(m_image);
        int top = height, bottom = 0;
        for (const Band& band : bands) {
            top = std::min(top, band.top);
            bottom = std::max(bottom, band.top + band.height);
        }
        top = std::max(0, top - radius);
        bottom = std::min(height, bottom + radius);
        std::vector<LuminanceBuffer> binary;
        binary.push_back(LuminanceBuffer::binarized(
            m_image.cropped(0, top, m_image.width, bottom - top), radius));
        if (still) {
            binary.push_back(binary.front());
            for (std::uint8_t& pixel : binary.back().pixels)
                pixel ^= 0xff;
        }
        ZXing::DecodeHints bandHints = hints(false);
        bandHints.setTryDownscale(false).setBinarizer(ZXing::Binarizer::FixedThreshold);
        for (const Band& band : bands) {
            for (const LuminanceBuffer& image : binary) {
                const LuminanceView view =
                    image.view().cropped(0, band.top - top, image.width, band.height);
                addAll(readSymbols(view, BarcodeFormat::DataMatrix, bandHints),
                       QTransform::fromTranslate(0, band.top));
                if (enough())
                    return;
            }
        }
    }

    const LuminanceView& m_image;
    const Scope m_scope;
    LuminanceBuffer m_inverted;
    QList<FoundCode> m_found;
    bool m_decoded = false;
};

// Luminance of premultiplied ARGB pixels over white.
QImage flattenedGrayscale(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_Grayscale8);
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage gray(argb.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* out = gray.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = in[x];
            const int lum = (306 * qRed(p) + 601 * qGreen(p) + 117 * qBlue(p) + 512) >> 10;
            out[x] = uchar(std::min(255, lum + 255 - qAlpha(p)));
        }
    }
    return gray;
}

} // namespace

QList<FoundCode> CodeReader::read(const LuminanceView& image, Scope scope)
{
    return Search(image, scope).run();
}

QList<FoundCode> CodeReader::FrameReader::read(const LuminanceView& frame)
{
    const QList<FoundCode> found = Search(frame, Scope::FirstCode).runCommonAndStep(m_nextPass);
    m_nextPass = (m_nextPass + 1) % extraPasses;
    return found;
}

QList<FoundCode> CodeReader::read(const QImage& image, Scope scope)
{
    if (image.isNull())
        return {};
    const QImage gray =
        image.format() == QImage::Format_Grayscale8 ? image : flattenedGrayscale(image);
    return read(
        LuminanceView(gray.constBits(), gray.width(), gray.height(), int(gray.bytesPerLine())),
        scope);
}

QList<FoundCode> CodeReader::readPlain(const QImage& image)
{
    if (image.isNull())
        return {};
    const QImage gray =
        image.format() == QImage::Format_Grayscale8 ? image : flattenedGrayscale(image);
    return Search(LuminanceView(gray.constBits(), gray.width(), gray.height(),
                                int(gray.bytesPerLine())),
                  Scope::AllCodes)
        .runCommonOnly();
}

QStringList CodeReader::symbologies()
{
    return {
        QStringLiteral("UPC-E"),
        QStringLiteral("Code 39"),
        QStringLiteral("Code 39 Mod 43"),
        QStringLiteral("Code 93"),
        QStringLiteral("Code 128"),
        QStringLiteral("EAN-8"),
        QStringLiteral("EAN-13"),
        QStringLiteral("Aztec"),
        QStringLiteral("PDF417"),
        QStringLiteral("ITF-14"),
        QStringLiteral("Data Matrix"),
        QStringLiteral("Interleaved 2 of 5"),
        qrCodeName,
    };
}

QRCodeType CodeReader::storedType(const QString& symbology)
{
    return symbology == qrCodeName ? QRCodeType::qr : QRCodeType::bar;
}
