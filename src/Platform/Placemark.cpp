/*
 * Picks the parts of a postal address out of a JSON object, trying several alternative keys for
 * some parts and leaving a part unset when none of its keys holds a text.
 */
#include "Platform/Placemark.h"

#include <initializer_list>

namespace {

// The first of the keys the address has as a text.
std::optional<QString> firstOf(const QJsonObject& address, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const QJsonValue value = address.value(QLatin1String(key));
        // A value that is not a string is passed over for the next key, but an empty string counts
        // as found.
        if (value.isString())
            return value.toString();
    }
    return std::nullopt;
}

} // namespace

Placemark Placemark::fromNominatimAddress(const QJsonObject& address)
{
    Placemark placemark;
    placemark.subLocality = firstOf(address, {"suburb", "neighbourhood", "quarter"});
    placemark.thoroughfare = firstOf(address, {"road", "pedestrian", "footway"});
    placemark.subThoroughfare = firstOf(address, {"house_number"});
    // The order is the priority: an address with both a town and a village takes the town.
    placemark.locality = firstOf(address, {"city", "town", "village", "hamlet"});
    placemark.administrativeArea = firstOf(address, {"state"});
    placemark.country = firstOf(address, {"country"});
    placemark.postalCode = firstOf(address, {"postcode"});
    return placemark;
}
