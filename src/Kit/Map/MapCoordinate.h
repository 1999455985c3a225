#pragma once

// A place on the Earth in degrees (WGS 84): latitude north positive, longitude east positive.
struct MapCoordinate
{
    double latitude = 0;
    double longitude = 0;

    friend bool operator==(const MapCoordinate&, const MapCoordinate&) = default;
};
