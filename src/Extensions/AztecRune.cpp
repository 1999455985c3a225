#include "Extensions/AztecRune.h"

#include <QPointF>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// GF(16) with x^4 + x + 1, in which the orientation ring's words are error-corrected.
struct Gf16
{
    std::array<int, 30> exp{};
    std::array<int, 16> log{};

    Gf16()
    {
        int x = 1;
        for (int i = 0; i < 30; ++i) {
            exp[size_t(i)] = x;
            x <<= 1;
            if (x & 0x10)
                x ^= 0x13;
        }
        for (int i = 0; i < 15; ++i)
            log[size_t(exp[size_t(i)])] = i;
    }

    int multiply(int a, int b) const
    {
        return a && b ? exp[size_t((log[size_t(a)] + log[size_t(b)]) % 15)] : 0;
    }
};

const Gf16& field()
{
    static const Gf16 gf;
    return gf;
}

// Two data words and five check words: the words, read as a polynomial (first word
// highest), vanish at alpha^1 … alpha^5.
bool checksOut(const std::array<int, 7>& words)
{
    const Gf16& gf = field();
    for (int j = 1; j <= 5; ++j) {
        int sum = 0;
        for (int word : words)
            sum = gf.multiply(sum, gf.exp[size_t(j)]) ^ word;
        if (sum)
            return false;
    }
    return true;
}

constexpr int side = 11;

int moduleIndex(int x, int y)
{
    return (y + 5) * side + (x + 5);
}

// The ring's 28 positions in reading order for an upright symbol: the top side left to
// right, the right side downwards, the bottom right to left, the left side upwards.
std::array<std::pair<int, int>, 28> ringPositions()
{
    std::array<std::pair<int, int>, 28> positions;
    size_t n = 0;
    for (int i = -3; i <= 3; ++i)
        positions[n++] = {i, -5};
    for (int i = -3; i <= 3; ++i)
        positions[n++] = {5, i};
    for (int i = 3; i >= -3; --i)
        positions[n++] = {i, 5};
    for (int i = 3; i >= -3; --i)
        positions[n++] = {-5, i};
    return positions;
}

// The eight ways the symbol may lie: a quarter turn `turns` times, mirrored or not.
std::pair<int, int> place(std::pair<int, int> p, int turns, bool mirrored)
{
    auto [x, y] = p;
    if (mirrored)
        x = -x;
    for (int t = 0; t < turns; ++t)
        std::tie(x, y) = std::pair(-y, x);
    return {x, y};
}

// Dark modules at the corner and its two neighbours on the ring.
int cornerCount(const AztecRune::Modules& modules, int cx, int cy, int turns, bool mirrored)
{
    int count = 0;
    for (const auto& p : {std::pair(cx, cy), std::pair(cx - (cx > 0 ? 1 : -1), cy),
                          std::pair(cx, cy - (cy > 0 ? 1 : -1))}) {
        const auto [x, y] = place(p, turns, mirrored);
        count += modules[size_t(moduleIndex(x, y))];
    }
    return count;
}

} // namespace

std::optional<int> AztecRune::decode(const Modules& modules)
{
    // The bull's-eye itself: dark squares at even distances from the centre. A few wrong
    // modules are blur; more and this is not a bull's-eye at all.
    int wrong = 0;
    for (int y = -4; y <= 4; ++y) {
        for (int x = -4; x <= 4; ++x) {
            const bool dark = std::max(std::abs(x), std::abs(y)) % 2 == 0;
            wrong += modules[size_t(moduleIndex(x, y))] != dark;
        }
    }
    if (wrong > 3)
        return std::nullopt;

    static const auto positions = ringPositions();
    for (const bool mirrored : {false, true}) {
        for (int turns = 0; turns < 4; ++turns) {
            // The orientation marks: three dark modules at the top left, two at the top
            // right, one at the bottom right and none at the bottom left.
            if (cornerCount(modules, -5, -5, turns, mirrored) != 3 ||
                cornerCount(modules, 5, -5, turns, mirrored) != 2 ||
                cornerCount(modules, 5, 5, turns, mirrored) != 1 ||
                cornerCount(modules, -5, 5, turns, mirrored) != 0)
                continue;
            std::array<int, 7> words{};
            for (size_t i = 0; i < positions.size(); ++i) {
                const auto [x, y] = place(positions[i], turns, mirrored);
                // A rune flips every other bit, starting with the first.
                const bool bit = modules[size_t(moduleIndex(x, y))] != (i % 2 == 0);
                words[i / 4] = words[i / 4] << 1 | int(bit);
            }
            if (checksOut(words))
                return words[0] << 4 | words[1];
        }
    }
    return std::nullopt;
}

std::optional<int> AztecRune::read(const LuminanceView& image, const QTransform& toImage,
                                   bool darkCentre)
{
    if (image.isNull())
        return std::nullopt;
    const auto sample = [&](int x, int y) {
        const QPointF p = toImage.map(QPointF(x, y));
        const int px = std::clamp(int(p.x() + 0.5), 0, image.width - 1);
        const int py = std::clamp(int(p.y() + 0.5), 0, image.height - 1);
        return int(image.at(px, py));
    };
    // The threshold halfway between the bull's-eye's dark and light modules.
    long dark = 0, light = 0;
    int darkCount = 0, lightCount = 0;
    for (int y = -4; y <= 4; ++y) {
        for (int x = -4; x <= 4; ++x) {
            const bool ringDark = (std::max(std::abs(x), std::abs(y)) % 2 == 0) == darkCentre;
            (ringDark ? dark : light) += sample(x, y);
            ++(ringDark ? darkCount : lightCount);
        }
    }
    const int threshold = int((dark / darkCount + light / lightCount) / 2);
    if (std::abs(int(dark / darkCount) - int(light / lightCount)) < 24)
        return std::nullopt;
    Modules modules{};
    for (int y = -5; y <= 5; ++y) {
        for (int x = -5; x <= 5; ++x)
            modules[size_t(moduleIndex(x, y))] = (sample(x, y) < threshold) == darkCentre;
    }
    return decode(modules);
}

QString AztecRune::text(int value)
{
    return QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0'));
}
