#include "Kit/Drawing/ContinuousCorners.h"

#include "Kit/Drawing/Layer.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// Superellipse exponent: 2 would be a circle; 5 is close to the corners people know from
// phone icons.
constexpr qreal kExponent = 5.0;
constexpr qreal kExtentFactor = 1.528665;
constexpr int kSegments = 24;

// Appends one corner from `from` to `to` around the rectangle's corner point `corner`.
void appendCorner(QPainterPath& path, QPointF corner, QPointF from, QPointF to)
{
    // With a = from - corner and b = to - corner, the points corner + a (1 - s) + b (1 - c),
    // s = sin^(2/n), c = cos^(2/n), lie on the superellipse |s|^n + |c|^n = 1 centred on
    // corner + a + b: a quadrant that meets both edges tangentially with zero curvature.
    const QPointF a = from - corner;
    const QPointF b = to - corner;
    for (int i = 1; i <= kSegments; ++i) {
        const qreal theta = (M_PI / 2.0) * i / kSegments;
        const qreal c = std::pow(std::cos(theta), 2.0 / kExponent);
        const qreal s = std::pow(std::sin(theta), 2.0 / kExponent);
        // At theta 0 the point is `from` (on one edge), at pi/2 it is `to`.
        path.lineTo(corner + a * (1.0 - s) + b * (1.0 - c));
    }
}

} // namespace

qreal ContinuousCorners::extent(qreal radius)
{
    return radius * kExtentFactor;
}

QPainterPath ContinuousCorners::path(const QRectF& rect, qreal radius, int corners)
{
    QPainterPath path;
    if (rect.isEmpty())
        return path;
    const qreal e =
        std::min(extent(std::max<qreal>(0, radius)), std::min(rect.width(), rect.height()) / 2.0);
    if (e <= 0 || corners == 0) {
        path.addRect(rect);
        return path;
    }
    const qreal l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    const qreal tl = (corners & TopLeft) ? e : 0;
    const qreal tr = (corners & TopRight) ? e : 0;
    const qreal bl = (corners & BottomLeft) ? e : 0;
    const qreal br = (corners & BottomRight) ? e : 0;
    path.moveTo(l + tl, t);
    path.lineTo(r - tr, t);
    if (tr > 0)
        appendCorner(path, {r, t}, {r - tr, t}, {r, t + tr});
    path.lineTo(r, b - br);
    if (br > 0)
        appendCorner(path, {r, b}, {r, b - br}, {r - br, b});
    path.lineTo(l + bl, b);
    if (bl > 0)
        appendCorner(path, {l, b}, {l + bl, b}, {l, b - bl});
    path.lineTo(l, t + tl);
    if (tl > 0)
        appendCorner(path, {l, t}, {l, t + tl}, {l + tl, t});
    path.closeSubpath();
    return path;
}

QPainterPath ContinuousCorners::circularPath(const QRectF& rect, qreal radius, int corners)
{
    QPainterPath path;
    if (rect.isEmpty())
        return path;
    const qreal rr =
        std::min(std::max<qreal>(0, radius), std::min(rect.width(), rect.height()) / 2);
    if (rr <= 0 || corners == 0) {
        path.addRect(rect);
        return path;
    }
    if (corners == AllCorners) {
        path.addRoundedRect(rect, rr, rr);
        return path;
    }
    const qreal l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    const qreal d = 2 * rr;
    path.moveTo(l + ((corners & TopLeft) ? rr : 0), t);
    if (corners & TopRight) {
        path.lineTo(r - rr, t);
        path.arcTo(QRectF(r - d, t, d, d), 90, -90);
    } else {
        path.lineTo(r, t);
    }
    if (corners & BottomRight) {
        path.lineTo(r, b - rr);
        path.arcTo(QRectF(r - d, b - d, d, d), 0, -90);
    } else {
        path.lineTo(r, b);
    }
    if (corners & BottomLeft) {
        path.lineTo(l + rr, b);
        path.arcTo(QRectF(l, b - d, d, d), 270, -90);
    } else {
        path.lineTo(l, b);
    }
    if (corners & TopLeft) {
        path.lineTo(l, t + rr);
        path.arcTo(QRectF(l, t, d, d), 180, -90);
    } else {
        path.lineTo(l, t);
    }
    path.closeSubpath();
    return path;
}

bool flx_continuousCorners(const QWidget* view)
{
    const Layer* layer = Layer::find(view);
    return layer && layer->continuousCorners();
}

void flx_setContinuousCorners(QWidget* view, bool on)
{
    if (!view || flx_continuousCorners(view) == on)
        return;
    Layer::of(view)->setContinuousCorners(on);
}
