#pragma once

#include "Kit/Map/MapCoordinate.h"

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Web Mercator as slippy-map tile servers use it. "World" positions are fractions of the
// whole map: x from 0 at 180° W to 1 at 180° E, y from 0 at the northern edge (85.0511° N)
// to 1 at the southern one. At zoom z the world is 256 × 2^z pixels square and cut into
// 2^z × 2^z tiles. Pure arithmetic, so it can be checked against known tables.
class MapProjection
{
public:
    static constexpr int tileSize = 256;
    static constexpr int minZoom = 0;
    static constexpr int maxZoom = 19;
    // Where the square Mercator world ends (atan(sinh(π)) in degrees).
    static constexpr double maxLatitude = 85.05112877980659;

    // Latitude clamped to the map's edges, longitude wrapped into [-180, 180).
    static MapCoordinate normalized(const MapCoordinate& coordinate);
    static QPointF worldPoint(const MapCoordinate& coordinate);
    // x wraps around the antimeridian; y is clamped to the world.
    static MapCoordinate coordinate(const QPointF& world);

    // Pixels across the world at `zoom` (fractional zooms allowed).
    static double worldSize(double zoom);
    static QPointF pixel(const MapCoordinate& coordinate, double zoom);
    static MapCoordinate coordinateAtPixel(const QPointF& pixel, double zoom);

    // The tile holding the coordinate at an integer zoom.
    static QPoint tile(const MapCoordinate& coordinate, int zoom);
    // A tile column wrapped into [0, 2^zoom).
    static int wrapTileX(int x, int zoom);
    // The north-west corner of a tile.
    static MapCoordinate tileOrigin(int x, int y, int zoom);

    // Ground metres one pixel covers at a latitude.
    static double metersPerPixel(double latitude, double zoom);

    // The largest zoom at which a world rectangle (fractions) fits in `viewSize` pixels
    // with `margin` pixels left free on every side, clamped to the zoom range.
    static double zoomToFit(const QRectF& world, const QSizeF& viewSize, double margin);

    // The shorter way round from one world x to another: a difference in (-0.5, 0.5].
    static double wrappedDeltaX(double fromX, double toX);
};
