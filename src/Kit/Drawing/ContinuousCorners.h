#pragma once

#include <QPainterPath>
#include <QRectF>

class QWidget;

// Rounded rectangles whose corners have continuous curvature: each corner is a quadrant of
// a superellipse, so the curve leaves the straight edge without the visible kink of a
// circular arc. A corner of radius r spans about 1.53 r along each edge, which gives the
// same visual weight as a circular corner of radius r.
class ContinuousCorners
{
public:
    enum Corner
    {
        TopLeft = 0x1,
        TopRight = 0x2,
        BottomLeft = 0x4,
        BottomRight = 0x8,
        AllCorners = 0xf,
    };

    static QPainterPath path(const QRectF& rect, qreal radius, int corners = AllCorners);
    // Plain circular corners on the chosen corners only.
    static QPainterPath circularPath(const QRectF& rect, qreal radius, int corners = AllCorners);
    // How far along each edge a corner of `radius` reaches.
    static qreal extent(qreal radius);
};

// Any widget can switch continuous corners on: its layer (see Layer) is then clipped by a
// continuous-curvature rounded rectangle of its current size and corner radius, rebuilt
// at every size change. Off by default; also settable from a .ui file as the dynamic
// property "flx_continuousCorners".
bool flx_continuousCorners(const QWidget* view);
void flx_setContinuousCorners(QWidget* view, bool on);
