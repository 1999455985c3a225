#pragma once

#include <QLocale>
#include <QString>

class Location;

// How a saved place reads where its address would stand: the address once there is one,
// else its coordinates, so that a place found offline (or with the look-up switched off) is
// not shown as missing.
class PlaceText
{
public:
    // "52.52091° N, 13.40495° E": five decimals (about a metre), in the locale's digits and
    // decimal sign, with the compass letters of the user's language.
    static QString coordinates(double latitude, double longitude,
                               const QLocale& locale = QLocale());
    // The address, or the coordinates while there is no address (none or empty).
    static QString of(const Location& location, const QLocale& locale = QLocale());
};
