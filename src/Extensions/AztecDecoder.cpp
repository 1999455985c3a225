#include "Extensions/AztecDecoder.h"

#include <QByteArray>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

// A Galois field GF(2^bits) with its primitive polynomial: the mode message's words are
// 4 bits, the data's 6, 8, 10 or 12.
class GaloisField
{
public:
    GaloisField(int bits, int polynomial)
        : m_size(1 << bits)
        , m_exp(size_t(2 * m_size))
        , m_log(size_t(m_size))
    {
        int x = 1;
        for (int i = 0; i < 2 * m_size; ++i) {
            m_exp[size_t(i)] = x;
            x <<= 1;
            if (x & m_size)
                x ^= polynomial;
        }
        for (int i = 0; i < m_size - 1; ++i)
            m_log[size_t(m_exp[size_t(i)])] = i;
    }

    int size() const { return m_size; }
    int power(int i) const
    {
        return m_exp[size_t(((i % (m_size - 1)) + m_size - 1) % (m_size - 1))];
    }
    int multiply(int a, int b) const
    {
        return a && b ? m_exp[size_t(m_log[size_t(a)] + m_log[size_t(b)])] : 0;
    }
    int inverse(int a) const { return m_exp[size_t(m_size - 1 - m_log[size_t(a)])]; }

private:
    int m_size;
    std::vector<int> m_exp;
    std::vector<int> m_log;
};

const GaloisField& fieldOf(int bits)
{
    static const GaloisField gf4(4, 0x13), gf6(6, 0x43), gf8(8, 0x12d), gf10(10, 0x409),
        gf12(12, 0x1069);
    switch (bits) {
    case 4:
        return gf4;
    case 6:
        return gf6;
    case 8:
        return gf8;
    case 10:
        return gf10;
    default:
        return gf12;
    }
}

using Polynomial = std::vector<int>; // lowest power first

int evaluate(const GaloisField& gf, const Polynomial& p, int x)
{
    int sum = 0;
    for (auto it = p.rbegin(); it != p.rend(); ++it)
        sum = gf.multiply(sum, x) ^ *it;
    return sum;
}

// Mends `words` (the first word the highest power; the last `checks` are check words, which
// make the whole vanish at alpha^1 … alpha^checks) in place, the words at `erasures` known to
// be unreadable; `spare` check words are kept unused as a margin against mending a wrong
// word into another codeword. The number of words mended, or none when they are past mending.
std::optional<int> correct(std::vector<int>& words, int checks, const GaloisField& gf,
                           const std::vector<int>& erasures = {}, int spare = 0)
{
    const int n = int(words.size());
    if (checks < 1 || n >= gf.size() || int(erasures.size()) > checks)
        return std::nullopt;
    std::vector<int> syndromes(size_t(checks), 0);
    bool clean = true;
    for (int j = 0; j < checks; ++j) {
        int sum = 0;
        const int x = gf.power(j + 1);
        for (const int word : words)
            sum = gf.multiply(sum, x) ^ word;
        syndromes[size_t(j)] = sum;
        clean = clean && sum == 0;
    }
    if (clean)
        return 0;

    // Berlekamp–Massey, started from the erasures' locator.
    const auto locatorOf = [&](int index) { return gf.power(n - 1 - index); };
    Polynomial lambda{1};
    for (const int index : erasures) {
        const int x = locatorOf(index);
        Polynomial next(lambda.size() + 1, 0);
        for (size_t i = 0; i < lambda.size(); ++i) {
            next[i] ^= lambda[i];
            next[i + 1] ^= gf.multiply(lambda[i], x);
        }
        lambda = next;
    }
    const int e = int(erasures.size());
    Polynomial b = lambda;
    int l = e;
    for (int r = e; r < checks; ++r) {
        int delta = 0;
        for (int i = 0; i <= l && i < int(lambda.size()); ++i) {
            if (r - i >= 0)
                delta ^= gf.multiply(lambda[size_t(i)], syndromes[size_t(r - i)]);
        }
        Polynomial shifted(b.size() + 1, 0);
        std::copy(b.begin(), b.end(), shifted.begin() + 1);
        if (delta == 0) {
            b = shifted;
            continue;
        }
        Polynomial t = lambda;
        t.resize(std::max(t.size(), shifted.size()), 0);
        for (size_t i = 0; i < shifted.size(); ++i)
            t[i] ^= gf.multiply(delta, shifted[i]);
        if (2 * l <= r + e) {
            const int inverse = gf.inverse(delta);
            b.assign(lambda.size(), 0);
            for (size_t i = 0; i < lambda.size(); ++i)
                b[i] = gf.multiply(lambda[i], inverse);
            l = r + 1 + e - l;
        } else {
            b = shifted;
        }
        lambda = t;
    }
    while (lambda.size() > 1 && lambda.back() == 0)
        lambda.pop_back();
    const int degree = int(lambda.size()) - 1;
    if (degree != l || 2 * (degree - e) + e > checks - spare)
        return std::nullopt;

    // Where the locator vanishes, and Forney's magnitudes there.
    Polynomial omega(size_t(checks), 0);
    for (int i = 0; i < checks; ++i) {
        for (int j = 0; j <= i && j < int(lambda.size()); ++j)
            omega[size_t(i)] ^= gf.multiply(syndromes[size_t(i - j)], lambda[size_t(j)]);
    }
    Polynomial derivative(lambda.size() > 1 ? lambda.size() - 1 : 1, 0);
    for (size_t i = 1; i < lambda.size(); i += 2)
        derivative[i - 1] = lambda[i];
    int found = 0;
    for (int index = 0; index < n; ++index) {
        const int inverse = gf.inverse(locatorOf(index));
        if (evaluate(gf, lambda, inverse) != 0)
            continue;
        const int denominator = evaluate(gf, derivative, inverse);
        if (denominator == 0)
            return std::nullopt;
        words[size_t(index)] ^= gf.multiply(evaluate(gf, omega, inverse), gf.inverse(denominator));
        ++found;
    }
    if (found != degree)
        return std::nullopt;
    for (int j = 0; j < checks; ++j) {
        int sum = 0;
        const int x = gf.power(j + 1);
        for (const int word : words)
            sum = gf.multiply(sum, x) ^ word;
        if (sum)
            return std::nullopt;
    }
    return found;
}

// The eight ways the symbol may lie: symbol coordinates (upright, as it reads) onto the
// frame's module coordinates, a quarter turn `turns` times, mirrored or not.
struct Orientation
{
    int turns = 0;
    bool mirrored = false;

    std::pair<int, int> place(int x, int y) const
    {
        if (mirrored)
            x = -x;
        for (int t = 0; t < turns; ++t)
            std::tie(x, y) = std::pair(-y, x);
        return {x, y};
    }
};

// The darkness (0 light … 255 dark) of modules around the centre, each the mean over the
// middle of the module, so that blur and noise average out.
class ModuleSampler
{
public:
    ModuleSampler(const LuminanceView& image, const QTransform& toImage, bool darkCentre)
        : m_image(image)
        , m_toImage(toImage)
        , m_darkCentre(darkCentre)
    {}

    float darkness(qreal x, qreal y) const
    {
        const QPointF shift = warp(x, y);
        x += shift.x();
        y += shift.y();
        constexpr qreal offsets[] = {-0.22, 0, 0.22};
        float sum = 0;
        for (const qreal dy : offsets) {
            for (const qreal dx : offsets)
                sum += pixel(m_toImage.map(QPointF(x + dx, y + dy)));
        }
        sum /= 9;
        return m_darkCentre ? 255 - sum : sum;
    }

    QPointF map(qreal x, qreal y) const
    {
        const QPointF shift = warp(x, y);
        return m_toImage.map(QPointF(x + shift.x(), y + shift.y()));
    }

    // Follows a symbol that bends away from the bull's-eye's square (a curved page, a lens):
    // at nodes every few modules, from the centre out, the shift of the module grid that
    // makes the modules around the node most clearly dark or light, starting from what the
    // nodes nearer the centre found.
    void refine(int radius)
    {
        constexpr int spacing = 6;
        const int count = 2 * ((radius + spacing - 1) / spacing) + 1;
        // What the reference grid found, if anything, is where the search starts.
        std::vector<QPointF> prior(size_t(count * count));
        for (int j = 0; j < count; ++j) {
            for (int i = 0; i < count; ++i) {
                const int origin = -(count / 2) * spacing;
                prior[size_t(j * count + i)] = warp(origin + i * spacing, origin + j * spacing);
            }
        }
        m_nodes = count;
        m_origin = -(count / 2) * spacing;
        m_spacing = spacing;
        m_shifts.assign(size_t(count * count), QPointF());
        std::vector<std::pair<int, int>> order;
        for (int j = 0; j < count; ++j) {
            for (int i = 0; i < count; ++i)
                order.push_back({i, j});
        }
        const int middle = count / 2;
        std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
            return std::max(std::abs(a.first - middle), std::abs(a.second - middle)) <
                   std::max(std::abs(b.first - middle), std::abs(b.second - middle));
        });
        std::vector<bool> done(m_shifts.size(), false);
        const auto spread = [&](qreal cx, qreal cy, QPointF shift) {
            double sum = 0, squares = 0;
            int n = 0;
            for (int v = -spacing / 2; v <= spacing / 2; ++v) {
                for (int u = -spacing / 2; u <= spacing / 2; ++u) {
                    const qreal x = cx + u, y = cy + v;
                    if (std::abs(x) > radius || std::abs(y) > radius)
                        continue;
                    const double d = pixel(m_toImage.map(QPointF(x, y) + shift));
                    sum += d;
                    squares += d * d;
                    ++n;
                }
            }
            return n ? squares / n - (sum / n) * (sum / n) : 0.0;
        };
        for (const auto& [i, j] : order) {
            const size_t at = size_t(j * count + i);
            QPointF guess;
            int known = 0;
            for (int v = j - 1; v <= j + 1; ++v) {
                for (int u = i - 1; u <= i + 1; ++u) {
                    if (u < 0 || v < 0 || u >= count || v >= count || !done[size_t(v * count + u)])
                        continue;
                    guess += m_shifts[size_t(v * count + u)] - prior[size_t(v * count + u)];
                    ++known;
                }
            }
            if (known)
                guess /= known;
            guess += prior[at];
            done[at] = true;
            m_shifts[at] = guess;
            if (i == middle && j == middle)
                continue; // the bull's-eye itself placed the map
            const qreal cx = m_origin + i * spacing, cy = m_origin + j * spacing;
            const double atGuess = spread(cx, cy, guess);
            double best = atGuess;
            QPointF bestShift = guess;
            for (qreal dy = -0.5; dy <= 0.5; dy += 0.125) {
                for (qreal dx = -0.5; dx <= 0.5; dx += 0.125) {
                    const QPointF shift = guess + QPointF(dx, dy);
                    const double score = spread(cx, cy, shift);
                    if (score > best) {
                        best = score;
                        bestShift = shift;
                    }
                }
            }
            // A clear gain only: over modules of one colour every shift looks alike.
            if (best > atGuess * 1.05)
                m_shifts[at] = bestShift;
        }
    }

    // A full symbol's reference grid: lines every 16 modules from the centre, dark and light
    // in turn along them. Each crossing is found from the centre out, near where the crossings
    // nearer the centre lead; between and beyond them the map follows their shifts. False for
    // a symbol too small to have lines beyond its core.
    bool followGrid(int radius)
    {
        const int lines = radius / 16;
        if (lines < 1)
            return false;
        const int count = 2 * lines + 1, middle = lines;
        m_nodes = count;
        m_origin = -16 * lines;
        m_spacing = 16;
        m_shifts.assign(size_t(count * count), QPointF());
        const auto score = [&](qreal cx, qreal cy, QPointF shift) {
            double sum = 0;
            for (int t = -7; t <= 7; ++t) {
                const double sign = t % 2 == 0 ? 1 : -1;
                if (std::abs(cx + t) <= radius)
                    sum += sign * darknessAt(QPointF(cx + t, cy) + shift);
                if (t != 0 && std::abs(cy + t) <= radius)
                    sum += sign * darknessAt(QPointF(cx, cy + t) + shift);
            }
            return sum;
        };
        const auto shiftAt = [&](int i, int j) -> QPointF& {
            return m_shifts[size_t(j * count + i)];
        };
        for (int ring = 1; ring <= lines; ++ring) {
            for (int j = middle - ring; j <= middle + ring; ++j) {
                for (int i = middle - ring; i <= middle + ring; ++i) {
                    if (std::max(std::abs(i - middle), std::abs(j - middle)) != ring)
                        continue;
                    const int si = (i > middle) - (i < middle), sj = (j > middle) - (j < middle);
                    QPointF guess = shiftAt(i - si, j - sj);
                    if (ring > 1)
                        guess += guess - shiftAt(i - 2 * si, j - 2 * sj);
                    const qreal cx = m_origin + 16 * i, cy = m_origin + 16 * j;
                    double best = -1e18;
                    QPointF bestShift = guess;
                    for (qreal dy = -1; dy <= 1; dy += 0.125) {
                        for (qreal dx = -1; dx <= 1; dx += 0.125) {
                            const QPointF shift = guess + QPointF(dx, dy);
                            const double value = score(cx, cy, shift);
                            if (value > best) {
                                best = value;
                                bestShift = shift;
                            }
                        }
                    }
                    shiftAt(i, j) = bestShift;
                }
            }
        }
        return true;
    }

private:
    float darknessAt(QPointF p) const
    {
        const float value = pixel(m_toImage.map(p));
        return m_darkCentre ? 255 - value : value;
    }

    QPointF warp(qreal x, qreal y) const
    {
        if (m_shifts.empty())
            return {};
        // Beyond the outermost nodes the shifts go on as between the last two.
        const qreal gx = (x - m_origin) / m_spacing, gy = (y - m_origin) / m_spacing;
        const int i = std::clamp(int(std::floor(gx)), 0, m_nodes - 2);
        const int j = std::clamp(int(std::floor(gy)), 0, m_nodes - 2);
        const qreal fx = gx - i, fy = gy - j;
        const auto node = [&](int u, int v) { return m_shifts[size_t(v * m_nodes + u)]; };
        return (node(i, j) * (1 - fx) + node(i + 1, j) * fx) * (1 - fy) +
               (node(i, j + 1) * (1 - fx) + node(i + 1, j + 1) * fx) * fy;
    }

    float pixel(QPointF p) const
    {
        const qreal px = std::clamp(p.x(), 0.0, qreal(m_image.width - 1));
        const qreal py = std::clamp(p.y(), 0.0, qreal(m_image.height - 1));
        const int x0 = int(px), y0 = int(py);
        const int x1 = std::min(x0 + 1, m_image.width - 1);
        const int y1 = std::min(y0 + 1, m_image.height - 1);
        const float fx = float(px - x0), fy = float(py - y0);
        const float top = m_image.at(x0, y0) * (1 - fx) + m_image.at(x1, y0) * fx;
        const float bottom = m_image.at(x0, y1) * (1 - fx) + m_image.at(x1, y1) * fx;
        return top * (1 - fy) + bottom * fy;
    }

    const LuminanceView& m_image;
    QTransform m_toImage;
    bool m_darkCentre;
    // The shifts (in module units) at nodes every m_spacing modules from m_origin.
    std::vector<QPointF> m_shifts;
    int m_nodes = 0;
    int m_origin = 0;
    int m_spacing = 1;
};

// The modules of a square of symbol coordinates [-radius, radius]², as dark or light, each
// against a threshold from its neighbourhood.
class ModuleGrid
{
public:
    ModuleGrid(const ModuleSampler& sampler, Orientation orientation, int radius)
        : m_radius(radius)
        , m_side(2 * radius + 1)
        , m_darkness(size_t(m_side * m_side))
        , m_dark(size_t(m_side * m_side))
        , m_margin(size_t(m_side * m_side))
    {
        for (int y = -radius; y <= radius; ++y) {
            for (int x = -radius; x <= radius; ++x) {
                const auto [fx, fy] = orientation.place(x, y);
                m_darkness[index(x, y)] = sampler.darkness(fx, fy);
            }
        }
        // The bull's-eye's rings give the symbol's dark and light.
        float dark = 0, light = 0;
        int darkCount = 0, lightCount = 0;
        for (int y = -4; y <= 4; ++y) {
            for (int x = -4; x <= 4; ++x) {
                const bool ringDark = std::max(std::abs(x), std::abs(y)) % 2 == 0;
                (ringDark ? dark : light) += m_darkness[index(x, y)];
                ++(ringDark ? darkCount : lightCount);
            }
        }
        dark /= float(darkCount);
        light /= float(lightCount);
        m_contrast = dark - light;
        const float global = (dark + light) / 2;
        // Each module against the middle of the dark and the light around it, where both are
        // there; the symbol's own threshold where the neighbourhood is of one colour.
        constexpr int reach = 3;
        for (int y = -radius; y <= radius; ++y) {
            for (int x = -radius; x <= radius; ++x) {
                float sum = 0;
                int count = 0;
                for (int v = std::max(-radius, y - reach); v <= std::min(radius, y + reach); ++v) {
                    for (int u = std::max(-radius, x - reach); u <= std::min(radius, x + reach);
                         ++u) {
                        sum += m_darkness[index(u, v)];
                        ++count;
                    }
                }
                const float mean = sum / float(count);
                float high = 0, low = 0;
                int highCount = 0, lowCount = 0;
                for (int v = std::max(-radius, y - reach); v <= std::min(radius, y + reach); ++v) {
                    for (int u = std::max(-radius, x - reach); u <= std::min(radius, x + reach);
                         ++u) {
                        const float d = m_darkness[index(u, v)];
                        (d >= mean ? high : low) += d;
                        ++(d >= mean ? highCount : lowCount);
                    }
                }
                float threshold = global;
                if (highCount && lowCount) {
                    high /= float(highCount);
                    low /= float(lowCount);
                    if (high - low > m_contrast / 2)
                        threshold = (high + low) / 2;
                }
                m_dark[index(x, y)] = m_darkness[index(x, y)] > threshold;
                m_margin[index(x, y)] = std::abs(m_darkness[index(x, y)] - threshold);
            }
        }
    }

    float contrast() const { return m_contrast; }
    bool dark(int x, int y) const { return m_dark[index(x, y)]; }
    // How far the module is from its threshold: how sure its colour is.
    float margin(int x, int y) const { return m_margin[index(x, y)]; }

private:
    size_t index(int x, int y) const { return size_t((y + m_radius) * m_side + x + m_radius); }

    int m_radius;
    int m_side;
    std::vector<float> m_darkness;
    std::vector<bool> m_dark;
    std::vector<float> m_margin;
    float m_contrast = 0;
};

struct ModeMessage
{
    Orientation orientation;
    bool compact = false;
    int layers = 0;
    int dataWords = 0;
    bool readerInit = false;
    int corrected = 0;
};

// The orientation marks at the mode ring's corners: three dark modules at the top left, two
// at the top right, one at the bottom right and none at the bottom left.
int orientationMismatches(const ModuleGrid& grid, int r)
{
    struct Mark
    {
        int x, y;
        bool dark;
    };
    const Mark marks[] = {
        {-r, -r, true},   {-r + 1, -r, true}, {-r, -r + 1, true}, // top left
        {r, -r, true},    {r, -r + 1, true},  {r - 1, -r, false}, // top right
        {r, r - 1, true}, {r, r, false},      {r - 1, r, false},  // bottom right
        {-r, r, false},   {-r + 1, r, false}, {-r, r - 1, false}, // bottom left
    };
    int wrong = 0;
    for (const Mark& mark : marks)
        wrong += grid.dark(mark.x, mark.y) != mark.dark;
    return wrong;
}

// The mode ring's bits in reading order: the top side left to right, the right side
// downwards, the bottom right to left, the left side upwards; a full symbol's ring skips
// the reference grid's modules in the middle of each side.
std::vector<std::pair<int, int>> modePositions(bool compact)
{
    const int r = compact ? 5 : 7;
    std::vector<int> along;
    for (int i = compact ? -3 : -5; i <= (compact ? 3 : 5); ++i) {
        if (compact || i != 0)
            along.push_back(i);
    }
    std::vector<std::pair<int, int>> positions;
    for (const int i : along)
        positions.push_back({i, -r});
    for (const int i : along)
        positions.push_back({r, i});
    for (auto it = along.rbegin(); it != along.rend(); ++it)
        positions.push_back({*it, r});
    for (auto it = along.rbegin(); it != along.rend(); ++it)
        positions.push_back({-r, *it});
    return positions;
}

std::optional<ModeMessage> readModeMessage(const ModuleSampler& sampler, bool compact)
{
    const int r = compact ? 5 : 7;
    struct Candidate
    {
        Orientation orientation;
        int mismatches;
    };
    std::vector<Candidate> candidates;
    std::optional<ModuleGrid> upright;
    for (const bool mirrored : {false, true}) {
        for (int turns = 0; turns < 4; ++turns) {
            const Orientation orientation{turns, mirrored};
            const ModuleGrid grid(sampler, orientation, r);
            if (grid.contrast() < 20)
                return std::nullopt;
            const int wrong = orientationMismatches(grid, r);
            if (wrong <= 2)
                candidates.push_back({orientation, wrong});
        }
    }
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.mismatches < b.mismatches; });
    static const auto compactPositions = modePositions(true);
    static const auto fullPositions = modePositions(false);
    const auto& positions = compact ? compactPositions : fullPositions;
    const int wordCount = compact ? 7 : 10, dataCount = compact ? 2 : 4;
    for (const Candidate& candidate : candidates) {
        const ModuleGrid grid(sampler, candidate.orientation, r);
        std::vector<int> words(size_t(wordCount), 0);
        for (size_t i = 0; i < positions.size(); ++i) {
            words[i / 4] =
                words[i / 4] << 1 | int(grid.dark(positions[i].first, positions[i].second));
        }
        const auto mended = correct(words, wordCount - dataCount, fieldOf(4));
        if (!mended)
            continue;
        int value = 0;
        for (int i = 0; i < dataCount; ++i)
            value = value << 4 | words[size_t(i)];
        ModeMessage message;
        message.orientation = candidate.orientation;
        message.compact = compact;
        message.corrected = *mended;
        // A reader initialisation symbol (compact with one layer, or full with up to 22)
        // sets the top bit of the word count, which those sizes never need.
        if (compact) {
            message.layers = (value >> 6) + 1;
            message.readerInit = message.layers == 1 && (value & 0x20);
            message.dataWords = (value & (message.readerInit ? 0x1f : 0x3f)) + 1;
        } else {
            message.layers = (value >> 11) + 1;
            message.readerInit = message.layers <= 22 && (value & 0x400);
            message.dataWords = (value & (message.readerInit ? 0x3ff : 0x7ff)) + 1;
        }
        return message;
    }
    return std::nullopt;
}

int wordSizeFor(int layers)
{
    return layers <= 2 ? 6 : layers <= 8 ? 8 : layers <= 22 ? 10 : 12;
}

int totalBits(bool compact, int layers)
{
    return ((compact ? 88 : 112) + 16 * layers) * layers;
}

// Distance from the centre in a full symbol, counted without the reference grid's lines
// (one every 16 modules), onto the distance with them.
int withGrid(int q)
{
    return q + (q - 1) / 15;
}

// The data layers' module positions (symbol coordinates) in the order their bits are read:
// layer by layer from the outermost in, each layer two modules wide, starting at its top
// left corner and running down its left side, along its bottom, up its right side and back
// along its top, two modules (the outer one first) at each step.
std::vector<std::pair<int, int>> dataPositions(bool compact, int layers)
{
    const int base = (compact ? 11 : 14) + 4 * layers; // modules a side without the grid
    const auto physical = [&](int a) {
        if (compact)
            return a - (base - 1) / 2;
        const int half = base / 2;
        return a >= half ? withGrid(a - half + 1) : -withGrid(half - a);
    };
    std::vector<std::pair<int, int>> positions;
    positions.reserve(size_t(totalBits(compact, layers)));
    for (int i = 0; i < layers; ++i) {
        const int low = 2 * i, high = base - 1 - 2 * i, row = high - low - 1;
        const auto add = [&](int x, int y) { positions.push_back({physical(x), physical(y)}); };
        for (int j = 0; j < row; ++j) {
            for (int k = 0; k < 2; ++k)
                add(low + k, low + j);
        }
        for (int j = 0; j < row; ++j) {
            for (int k = 0; k < 2; ++k)
                add(low + j, high - k);
        }
        for (int j = 0; j < row; ++j) {
            for (int k = 0; k < 2; ++k)
                add(high - k, high - j);
        }
        for (int j = 0; j < row; ++j) {
            for (int k = 0; k < 2; ++k)
                add(high - j, low + k);
        }
    }
    return positions;
}

int symbolRadius(bool compact, int layers)
{
    return compact ? 5 + 2 * layers : withGrid(7 + 2 * layers);
}

// The data words' bits without the stuffed ones: a word whose bits but the last are all
// equal carries one bit fewer.
std::optional<std::vector<bool>> unstuff(const std::vector<int>& words, int size)
{
    const int all = (1 << size) - 1;
    std::vector<bool> bits;
    bits.reserve(words.size() * size_t(size));
    for (const int word : words) {
        if (word == 0 || word == all)
            return std::nullopt;
        const int count = word == 1 || word == all - 1 ? size - 1 : size;
        for (int b = size - 1; b >= size - count; --b)
            bits.push_back((word >> b) & 1);
    }
    return bits;
}

} // namespace

namespace {

// The data of the symbol whose mode message was read, sampled through `sampler`.
std::optional<AztecDecoder::Symbol> readData(const ModuleSampler& sampler, const ModeMessage& mode)
{
    const bool compact = mode.compact;
    const int wordSize = wordSizeFor(mode.layers);
    const int wordCount = totalBits(compact, mode.layers) / wordSize;
    const int radius = symbolRadius(compact, mode.layers);
    const ModuleGrid grid(sampler, mode.orientation, radius);
    const auto positions = dataPositions(compact, mode.layers);
    // The bits that do not fill a whole word come first, unused.
    const size_t skip = positions.size() % size_t(wordSize);
    std::vector<int> words(size_t(wordCount), 0);
    std::vector<float> sureness(size_t(wordCount), 255);
    for (size_t i = skip; i < positions.size(); ++i) {
        const size_t w = (i - skip) / size_t(wordSize);
        const auto [x, y] = positions[i];
        words[w] = words[w] << 1 | int(grid.dark(x, y));
        sureness[w] = std::min(sureness[w], grid.margin(x, y));
    }
    // Data words of all zeros or all ones are never written: their places are known bad.
    std::vector<int> erasures;
    for (int i = 0; i < mode.dataWords; ++i) {
        const int w = words[size_t(i)];
        if (w == 0 || w == (1 << wordSize) - 1)
            erasures.push_back(i);
    }
    const int checks = wordCount - mode.dataWords;
    const std::vector<int> read = words;
    auto mended = correct(words, checks, fieldOf(wordSize), erasures);
    // Blur leaves the wrong modules mostly near their threshold: the least sure words are
    // taken as unreadable too, which lets the check words mend nearly twice as many. Up to
    // half the check words go to that, and a few are kept unused so that a wrong mending
    // still shows.
    if (!mended) {
        std::vector<int> order(size_t(wordCount), 0);
        for (int i = 0; i < wordCount; ++i)
            order[size_t(i)] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return sureness[size_t(a)] < sureness[size_t(b)]; });
        for (const int share : {4, 3, 2}) {
            std::vector<int> unsure = erasures;
            for (const int i : order) {
                if (int(unsure.size()) >= checks / share)
                    break;
                if (std::find(unsure.begin(), unsure.end(), i) == unsure.end())
                    unsure.push_back(i);
            }
            words = read;
            mended = correct(words, checks, fieldOf(wordSize), unsure, 3);
            if (mended)
                break;
        }
    }
    if (!mended)
        return std::nullopt;
    words.resize(size_t(mode.dataWords));
    const auto bits = unstuff(words, wordSize);
    if (!bits)
        return std::nullopt;
    const auto text = AztecDecoder::decodeText(*bits);
    if (!text)
        return std::nullopt;
    AztecDecoder::Symbol symbol;
    symbol.text = *text;
    symbol.compact = compact;
    symbol.layers = mode.layers;
    symbol.dataWords = mode.dataWords;
    symbol.readerInit = mode.readerInit;
    symbol.corrected = mode.corrected + *mended;
    const qreal edge = radius + 0.5;
    const std::pair<qreal, qreal> corners[] = {
        {-edge, -edge}, {edge, -edge}, {edge, edge}, {-edge, edge}};
    for (size_t i = 0; i < 4; ++i) {
        qreal x = corners[i].first, y = corners[i].second;
        if (mode.orientation.mirrored)
            x = -x;
        for (int t = 0; t < mode.orientation.turns; ++t)
            std::tie(x, y) = std::pair(-y, x);
        symbol.corners[i] = sampler.map(x, y);
    }
    return symbol;
}

} // namespace

std::optional<AztecDecoder::Symbol> AztecDecoder::read(const LuminanceView& image,
                                                       const QTransform& toImage, bool darkCentre)
{
    if (image.isNull())
        return std::nullopt;
    ModuleSampler sampler(image, toImage, darkCentre);
    for (const bool compact : {true, false}) {
        const auto mode = readModeMessage(sampler, compact);
        if (!mode)
            continue;
        if (mode->dataWords >= totalBits(compact, mode->layers) / wordSizeFor(mode->layers))
            continue;
        if (auto symbol = readData(sampler, *mode))
            return symbol;
        // The map from the bull's-eye alone strays over a larger or bent symbol.
        const int radius = symbolRadius(compact, mode->layers);
        if (!compact && sampler.followGrid(radius)) {
            if (auto symbol = readData(sampler, *mode))
                return symbol;
        }
        sampler.refine(radius);
        return readData(sampler, *mode);
    }
    return std::nullopt;
}

namespace {

enum class Mode
{
    Upper,
    Lower,
    Mixed,
    Punct,
    Digit,
};

// The text of each segment, in the character set its ECI names (none: the default).
QString segmentText(const QByteArray& bytes, int eci)
{
    switch (eci) {
    case 26: // UTF-8
        return QString::fromUtf8(bytes);
    case 25: {
        QStringDecoder decoder(QStringDecoder::Utf16BE);
        return decoder.decode(bytes);
    }
    case -1: {
        // No ECI: the standard's default is Latin-1, but encoders put UTF-8 in without
        // saying so; bytes that are valid UTF-8 (and not plain ASCII) are read as that.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(bytes);
        if (!decoder.hasError())
            return text;
        return QString::fromLatin1(bytes);
    }
    default:
        return QString::fromLatin1(bytes);
    }
}

} // namespace

std::optional<QString> AztecDecoder::decodeText(const std::vector<bool>& bits)
{
    size_t position = 0;
    const auto take = [&](int count) -> int {
        if (position + size_t(count) > bits.size())
            return -1;
        int value = 0;
        for (int i = 0; i < count; ++i)
            value = value << 1 | int(bits[position++]);
        return value;
    };

    QString text;
    QByteArray bytes;
    int eci = -1;
    const auto flush = [&] {
        text += segmentText(bytes, eci);
        bytes.clear();
    };
    bool anything = false; // characters (or flags) decoded yet
    bool structuredAppend = false;
    int codes = 0;

    Mode latched = Mode::Upper;
    std::optional<Mode> shifted;
    static constexpr char punct[] = "!\"#$%&'()*+,-./:;<=>?[]{}";
    static constexpr char mixed[] = "@\\^_`|~\x7f";
    while (true) {
        const Mode mode = shifted.value_or(latched);
        shifted.reset();
        const int code = take(mode == Mode::Digit ? 4 : 5);
        if (code < 0)
            break; // what is left is padding
        ++codes;
        // A message that starts with a latch to Mixed and back to Upper carries a
        // structured append header.
        if (codes == 2 && !anything && mode == Mode::Mixed && code == 29)
            structuredAppend = true;
        const auto binaryShift = [&]() -> bool {
            int length = take(5);
            if (length == 0) {
                length = take(11);
                if (length >= 0)
                    length += 31;
            }
            if (length < 0 || position + size_t(length) * 8 > bits.size()) {
                // Only padding follows: the bits run out before the bytes do.
                position = bits.size();
                return false;
            }
            for (int i = 0; i < length; ++i)
                bytes.append(char(take(8)));
            // The bytes end in the mode the shift came from, even a shifted one.
            latched = mode;
            anything = true;
            return true;
        };
        switch (mode) {
        case Mode::Upper:
        case Mode::Lower:
            if (code == 0)
                shifted = Mode::Punct;
            else if (code == 1)
                bytes.append(' ');
            else if (code <= 27)
                bytes.append(char((mode == Mode::Upper ? 'A' : 'a') + code - 2));
            else if (code == 28)
                mode == Mode::Upper ? void(latched = Mode::Lower) : void(shifted = Mode::Upper);
            else if (code == 29)
                latched = Mode::Mixed;
            else if (code == 30)
                latched = Mode::Digit;
            else if (!binaryShift())
                continue;
            break;
        case Mode::Mixed:
            if (code == 0)
                shifted = Mode::Punct;
            else if (code == 1)
                bytes.append(' ');
            else if (code <= 14)
                bytes.append(char(code - 1));
            else if (code <= 19)
                bytes.append(char(27 + code - 15));
            else if (code <= 27)
                bytes.append(mixed[code - 20]);
            else if (code == 28)
                latched = Mode::Lower;
            else if (code == 29)
                latched = Mode::Upper;
            else if (code == 30)
                latched = Mode::Punct;
            else if (!binaryShift())
                continue;
            break;
        case Mode::Punct:
            if (code == 0) {
                const int flag = take(3);
                if (flag < 0)
                    continue;
                if (flag == 7)
                    return std::nullopt;
                if (flag == 0) {
                    // FNC1: first, it only marks the data as GS1's; later, a separator.
                    if (anything)
                        bytes.append('\x1d');
                } else {
                    int number = 0;
                    for (int i = 0; i < flag; ++i) {
                        const int digit = take(4);
                        if (digit < 0)
                            return std::nullopt;
                        if (digit < 2 || digit > 11)
                            return std::nullopt;
                        number = number * 10 + digit - 2;
                    }
                    flush();
                    eci = number;
                }
                anything = true;
                continue;
            }
            if (code == 1)
                bytes.append('\r');
            else if (code == 2)
                bytes.append("\r\n");
            else if (code <= 5)
                bytes.append(".,:"[code - 3]).append(' ');
            else if (code <= 30)
                bytes.append(punct[code - 6]);
            else
                latched = Mode::Upper;
            break;
        case Mode::Digit:
            if (code == 0)
                shifted = Mode::Punct;
            else if (code == 1)
                bytes.append(' ');
            else if (code <= 11)
                bytes.append(char('0' + code - 2));
            else if (code == 12)
                bytes.append(',');
            else if (code == 13)
                bytes.append('.');
            else if (code == 14)
                latched = Mode::Upper;
            else
                shifted = Mode::Upper;
            break;
        }
        if (!bytes.isEmpty())
            anything = true;
    }
    flush();
    if (structuredAppend) {
        // An optional message id between spaces, then the symbol's place in the sequence
        // and the sequence's length as letters.
        qsizetype start = 0;
        if (text.startsWith(QLatin1Char(' '))) {
            start = text.indexOf(QLatin1Char(' '), 1);
            if (start < 0)
                return std::nullopt;
            ++start;
        }
        if (text.size() < start + 2)
            return std::nullopt;
        text.remove(0, start + 2);
    }
    return text;
}
