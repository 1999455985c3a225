#include "Extensions/BullseyeFrame.h"

#include <QLineF>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// The edge we trace is the inside of the third dark ring, 3.5 modules from the centre: its
// outside may run into dark modules beyond it.
constexpr qreal ringEdge = 3.5;
constexpr int rays = 96;

qreal sampleAt(const LuminanceView& image, qreal x, qreal y)
{
    const qreal px = std::clamp(x, 0.0, qreal(image.width - 1));
    const qreal py = std::clamp(y, 0.0, qreal(image.height - 1));
    const int x0 = int(px), y0 = int(py);
    const int x1 = std::min(x0 + 1, image.width - 1), y1 = std::min(y0 + 1, image.height - 1);
    const qreal fx = px - x0, fy = py - y0;
    const qreal top = image.at(x0, y0) * (1 - fx) + image.at(x1, y0) * fx;
    const qreal bottom = image.at(x0, y1) * (1 - fx) + image.at(x1, y1) * fx;
    return top * (1 - fy) + bottom * fy;
}

struct Line
{
    QPointF point;     // a point on it
    QPointF direction; // unit length
};

// The total least squares line through the points.
std::optional<Line> fitLine(const std::vector<QPointF>& points)
{
    if (points.size() < 4)
        return std::nullopt;
    QPointF mean;
    for (const QPointF& p : points)
        mean += p;
    mean /= qreal(points.size());
    qreal sxx = 0, sxy = 0, syy = 0;
    for (const QPointF& p : points) {
        const QPointF d = p - mean;
        sxx += d.x() * d.x();
        sxy += d.x() * d.y();
        syy += d.y() * d.y();
    }
    const qreal theta = 0.5 * std::atan2(2 * sxy, sxx - syy);
    return Line{mean, QPointF(std::cos(theta), std::sin(theta))};
}

qreal distanceTo(const Line& line, QPointF p)
{
    const QPointF d = p - line.point;
    return std::abs(d.x() * line.direction.y() - d.y() * line.direction.x());
}

std::optional<QPointF> intersect(const Line& a, const Line& b)
{
    QPointF at;
    const QLineF la(a.point, a.point + a.direction), lb(b.point, b.point + b.direction);
    if (la.intersects(lb, &at) == QLineF::NoIntersection)
        return std::nullopt;
    return at;
}

} // namespace

std::optional<QTransform> BullseyeFrame::locate(const LuminanceView& image, const Bullseye& eye)
{
    const qreal m = eye.module;
    const QPointF centre(eye.centre);
    const qreal reach = m * 8; // a slanted ring is wider than the module found on a row

    // The threshold halfway between the rings' dark and light, from the square the rings fill.
    std::vector<qreal> values;
    for (qreal dy = -4.5 * m; dy <= 4.5 * m; dy += std::max<qreal>(1, m / 2)) {
        for (qreal dx = -4.5 * m; dx <= 4.5 * m; dx += std::max<qreal>(1, m / 2))
            values.push_back(sampleAt(image, centre.x() + dx, centre.y() + dy));
    }
    std::sort(values.begin(), values.end());
    const qreal low = values[values.size() / 10], high = values[values.size() * 9 / 10];
    if (high - low < 24)
        return std::nullopt;
    const qreal threshold = (low + high) / 2;
    const auto isDark = [&](qreal x, qreal y) {
        return (sampleAt(image, x, y) < threshold) == eye.darkCentre;
    };

    // Each ray's fourth change of colour is the ring's inner edge; the three before it must
    // come at about the even steps of the rings, or the ray crossed something else.
    struct Hit
    {
        qreal theta;
        QPointF point;
    };
    std::vector<Hit> hits;
    const qreal step = std::max<qreal>(0.25, m / 8);
    for (int k = 0; k < rays; ++k) {
        const qreal theta = k * 2 * M_PI / rays;
        const qreal dx = std::cos(theta), dy = std::sin(theta);
        std::array<qreal, 4> edges{};
        int found = 0;
        bool dark = true;
        qreal previous = 0;
        for (qreal r = step; r < reach && found < 4; r += step) {
            const qreal x = centre.x() + dx * r, y = centre.y() + dy * r;
            if (x < 0 || y < 0 || x > image.width - 1 || y > image.height - 1)
                break;
            const bool here = isDark(x, y);
            if (here != dark) {
                // Where the profile crosses the threshold between the two samples.
                const qreal a =
                    sampleAt(image, centre.x() + dx * previous, centre.y() + dy * previous);
                const qreal b = sampleAt(image, x, y);
                const qreal t = b != a ? std::clamp((threshold - a) / (b - a), 0.0, 1.0) : 0.5;
                edges[size_t(found++)] = previous + t * (r - previous);
                dark = here;
            }
            previous = r;
        }
        if (found < 4)
            continue;
        const qreal unit = edges[3] / ringEdge;
        bool even = edges[0] < unit;
        for (int i = 1; i < 3; ++i)
            even = even && std::abs(edges[size_t(i)] - (i + 0.5) * unit) < 0.4 * unit;
        if (even)
            hits.push_back({theta, centre + QPointF(dx, dy) * edges[3]});
    }
    if (hits.size() < size_t(rays) * 2 / 3)
        return std::nullopt;

    // Sides first by the direction of their rays about the squares' turn, away from the
    // corners, then by distance to the fitted lines, which follows a slanted square.
    const qreal turn = BullseyeFinder::angle(image, eye) * M_PI / 180;
    std::array<std::vector<QPointF>, 4> sides;
    for (const Hit& hit : hits) {
        qreal off = std::remainder(hit.theta - turn, M_PI / 2);
        if (std::abs(off) > M_PI / 4 - 0.3)
            continue;
        const int side = (int(std::lround((hit.theta - turn - off) / (M_PI / 2))) % 4 + 4) % 4;
        sides[size_t(side)].push_back(hit.point);
    }
    std::array<Line, 4> lines;
    for (int round = 0; round < 2; ++round) {
        for (size_t s = 0; s < 4; ++s) {
            const auto line = fitLine(sides[s]);
            if (!line)
                return std::nullopt;
            lines[s] = *line;
        }
        for (auto& side : sides)
            side.clear();
        for (const Hit& hit : hits) {
            size_t best = 0;
            for (size_t s = 1; s < 4; ++s) {
                if (distanceTo(lines[s], hit.point) < distanceTo(lines[best], hit.point))
                    best = s;
            }
            if (distanceTo(lines[best], hit.point) < m * 0.5)
                sides[best].push_back(hit.point);
        }
    }
    // Sides 0..3 face the turn, a quarter turn on (down in the image), and so on.
    QPolygonF corners;
    for (size_t s = 0; s < 4; ++s) {
        const auto corner = intersect(lines[s], lines[(s + 1) % 4]);
        if (!corner || QLineF(*corner, centre).length() > reach * 1.5)
            return std::nullopt;
        corners << *corner;
    }
    const QPolygonF square({QPointF(ringEdge, ringEdge), QPointF(-ringEdge, ringEdge),
                            QPointF(-ringEdge, -ringEdge), QPointF(ringEdge, -ringEdge)});
    QTransform toImage;
    if (!QTransform::quadToQuad(square, corners, toImage))
        return std::nullopt;
    return toImage;
}
