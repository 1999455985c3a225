#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// The parts of a postal address that reverse geocoding finds for a position.
struct Placemark
{
    std::optional<QString> subLocality;
    std::optional<QString> thoroughfare;
    std::optional<QString> subThoroughfare;
    std::optional<QString> locality;
    std::optional<QString> administrativeArea;
    std::optional<QString> country;
    std::optional<QString> postalCode;

    // From the "address" object of a Nominatim answer.
    static Placemark fromNominatimAddress(const QJsonObject& address);
};
