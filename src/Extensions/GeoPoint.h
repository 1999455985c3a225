#pragma once

#include <QString>
#include <optional>

// A place: "geo:LAT,LON[,ALT][;crs=…;u=…][?q=…]" (RFC 5870, the scheme in any case), with
// the search text map applications add after "?q=".
class GeoPoint
{
public:
    // None for other texts and for coordinates off the globe (latitude outside -90…90,
    // longitude outside -180…180).
    static std::optional<GeoPoint> parse(const QString& text);

    double latitude = 0;
    double longitude = 0;
    std::optional<double> altitude;
    QString query;

    // The "geo:" address for the desktop's map application.
    QString url() const;
};
