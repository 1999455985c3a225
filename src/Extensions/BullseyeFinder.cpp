#include "Extensions/BullseyeFinder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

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

} // namespace

std::vector<Bullseye> BullseyeFinder::find(size_t limit, int minModule) const
{
    std::vector<Bullseye> found;
    // A row through the centre module is all it takes; modules under two pixels are too
    // small to read anyway.
    const int step = std::max(minModule, m_image.height / 540);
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

// Dark or light against the mean of the surrounding pixels, with a little hysteresis so
// that noise on a flat area does not make runs.
void BullseyeFinder::classifyRow(int y, std::vector<std::uint8_t>& dark) const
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
bool BullseyeFinder::verticalRings(int x, int y, bool darkCentre, qreal module, int& centreY) const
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

int BullseyeFinder::columnThreshold(int x, int y, int reach) const
{
    const int a = std::max(0, y - reach), b = std::min(m_image.height - 1, y + reach);
    int sum = 0;
    for (int yy = a; yy <= b; ++yy)
        sum += m_image.at(x, yy);
    return sum / (b - a + 1);
}

// The turn of the bull's-eye's squares, in degrees within (-45, 45]. Rays from the centre
// find the inner edge of the second dark ring; that square's corners stick out, so the
// fourth harmonic of the edge's distance points at them.
qreal BullseyeFinder::angle(const LuminanceView& image, const Bullseye& eye)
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
