/*
 * Converts between degrees, world fractions (0 to 1 on both axes, y growing southwards), pixels
 * and tiles in the Web Mercator projection. The world fraction is the common middle step:
 * worldPoint() and coordinate() do the real mapping, and the pixel and tile functions scale its
 * result by the zoom. Longitudes wrap around, whereas latitudes are clamped.
 */
#include "Kit/Map/MapProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
constexpr double earthCircumference = 40075016.686; // metres at the equator (WGS 84)

double wrapUnit(double x)
{
    x -= std::floor(x);
    // For a tiny negative x, the subtraction can round up to exactly 1, which is the same place as
    // 0.
    return x >= 1 ? 0 : x;
}

} // namespace

MapCoordinate MapProjection::normalized(const MapCoordinate& c)
{
    // Longitude 190 becomes 370, then 10, then -170; 180 itself comes out as -180.
    double lon = std::fmod(c.longitude + 180.0, 360.0);
    if (lon < 0)
        lon += 360.0;
    return {std::clamp(c.latitude, -maxLatitude, maxLatitude), lon - 180.0};
}

QPointF MapProjection::worldPoint(const MapCoordinate& coordinate)
{
    const MapCoordinate c = normalized(coordinate);
    const double x = (c.longitude + 180.0) / 360.0;
    const double sinLat = std::sin(c.latitude * pi / 180.0);
    // At the equator the sine is 0 and the logarithm of 1 is 0, so y is 0.5; northern latitudes
    // give less.
    const double y = 0.5 - std::log((1 + sinLat) / (1 - sinLat)) / (4 * pi);
    return {x, std::clamp(y, 0.0, 1.0)};
}

MapCoordinate MapProjection::coordinate(const QPointF& world)
{
    const double x = wrapUnit(world.x());
    const double y = std::clamp(world.y(), 0.0, 1.0);
    // The inverse of the formula in worldPoint(): y = 0.5 gives sinh(0) and so latitude 0.
    const double lat = std::atan(std::sinh(pi * (1 - 2 * y))) * 180.0 / pi;
    return {std::clamp(lat, -maxLatitude, maxLatitude), x * 360.0 - 180.0};
}

double MapProjection::worldSize(double zoom)
{
    return tileSize * std::exp2(zoom);
}

QPointF MapProjection::pixel(const MapCoordinate& coordinate, double zoom)
{
    return worldPoint(coordinate) * worldSize(zoom);
}

MapCoordinate MapProjection::coordinateAtPixel(const QPointF& pixel, double zoom)
{
    return coordinate(pixel / worldSize(zoom));
}

QPoint MapProjection::tile(const MapCoordinate& coordinate, int zoom)
{
    const int count = 1 << zoom;
    const QPointF world = worldPoint(coordinate);
    // The southern edge (y = 1) belongs to the last row.
    return {std::min(int(std::floor(world.x() * count)), count - 1),
            std::min(int(std::floor(world.y() * count)), count - 1)};
}

int MapProjection::wrapTileX(int x, int zoom)
{
    const int count = 1 << zoom;
    // The remainder keeps the sign of x: at zoom 2, x = -1 gives -1 and is lifted to 3.
    const int wrapped = x % count;
    return wrapped < 0 ? wrapped + count : wrapped;
}

MapCoordinate MapProjection::tileOrigin(int x, int y, int zoom)
{
    const double count = double(1 << zoom);
    // Tile y grows southwards, so this is the tile's north-western corner.
    const MapCoordinate c = coordinate(QPointF(x / count, y / count));
    // The eastern edge of the last column is 180° E, not its wrapped twin.
    return {c.latitude, x >= (1 << zoom) ? 180.0 : c.longitude};
}

double MapProjection::metersPerPixel(double latitude, double zoom)
{
    const double lat = std::clamp(latitude, -maxLatitude, maxLatitude);
    // Circles of latitude shrink with the cosine, while the map draws them all equally wide: at
    // 60° a pixel covers half as many metres as at the equator.
    return earthCircumference * std::cos(lat * pi / 180.0) / worldSize(zoom);
}

double MapProjection::zoomToFit(const QRectF& world, const QSizeF& viewSize, double margin)
{
    const double width = viewSize.width() - 2 * margin;
    const double height = viewSize.height() - 2 * margin;
    if (width <= 0 || height <= 0)
        return minZoom;
    // An axis without extent sets no limit, so a single point ends up at maxZoom. Otherwise each
    // axis solves extent * tileSize * 2^zoom = available length, and the smaller zoom fits both.
    double zoom = maxZoom;
    if (world.width() > 0)
        zoom = std::min(zoom, std::log2(width / (world.width() * tileSize)));
    if (world.height() > 0)
        zoom = std::min(zoom, std::log2(height / (world.height() * tileSize)));
    return std::clamp(zoom, double(minZoom), double(maxZoom));
}

double MapProjection::wrappedDeltaX(double fromX, double toX)
{
    // Takes the shorter way round the world: from 0.9 to 0.1 is -0.8, which becomes 0.2. The
    // result lies above -0.5 and up to 0.5, so exactly half a world counts as eastward.
    double delta = std::fmod(toX - fromX, 1.0);
    if (delta > 0.5)
        delta -= 1.0;
    else if (delta <= -0.5)
        delta += 1.0;
    return delta;
}
