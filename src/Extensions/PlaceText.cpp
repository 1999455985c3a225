/*
 * Puts a place into words: the stored address, unchanged, if it has more than white space, else
 * both angles, each formatted by degrees and followed by its compass letter.
 */
#include "Extensions/PlaceText.h"

#include "Model/Location.h"
#include "Platform/Strings.h"

#include <cmath>

namespace {

// Drops the sign because the compass letter carries it: latitude -33.5 becomes 33.50000° and
// south.
QString degrees(double value, const QLocale& locale)
{
    return locale.toString(std::abs(value), 'f', 5) + QChar(0x00B0);
}

} // namespace

QString PlaceText::coordinates(double latitude, double longitude, const QLocale& locale)
{
    return QStringLiteral("%1 %2, %3 %4")
        .arg(degrees(latitude, locale),
             Strings::text(latitude < 0 ? "t_compass_south" : "t_compass_north"),
             degrees(longitude, locale),
             Strings::text(longitude < 0 ? "t_compass_west" : "t_compass_east"));
}

QString PlaceText::of(const Location& location, const QLocale& locale)
{
    if (location.address() && !location.address()->trimmed().isEmpty())
        return *location.address();
    return coordinates(location.lat(), location.lon(), locale);
}
