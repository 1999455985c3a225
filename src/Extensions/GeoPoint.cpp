/*
 * Reads a "geo:" address into coordinates and writes one back. parse() lets one regular expression
 * take the whole trimmed text apart, then checks the ranges the pattern cannot express; url()
 * builds the address from the fields alone, so parameters such as ";crs=" are matched but not
 * kept.
 */
#include "Extensions/GeoPoint.h"

#include "Extensions/UriQuery.h"

#include <QRegularExpression>
#include <QUrl>

std::optional<GeoPoint> GeoPoint::parse(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!UriQuery::hasScheme(trimmed, QLatin1String("geo")))
        return std::nullopt;
    static const QRegularExpression pattern(
        QStringLiteral(
            R"(^geo:\s*(-?\d+(?:\.\d+)?)\s*,\s*(-?\d+(?:\.\d+)?)(?:\s*,\s*(-?\d+(?:\.\d+)?))?)"
            R"(((?:;[^?]*)?)(?:\?(.*))?$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    GeoPoint point;
    point.latitude = match.captured(1).toDouble();
    point.longitude = match.captured(2).toDouble();
    if (point.latitude < -90 || point.latitude > 90 || point.longitude < -180 ||
        point.longitude > 180)
        return std::nullopt;
    // An altitude of 0 differs from none: the field stays unset unless the third number was
    // written.
    if (match.hasCaptured(3))
        point.altitude = match.captured(3).toDouble();
    if (match.hasCaptured(5)) {
        // Map applications write the search text as a form field: "+" is a space.
        point.query =
            UriQuery::value(UriQuery::parameters(match.capturedView(5), true), QLatin1String("q"))
                .value_or(QString())
                .trimmed();
    }
    return point;
}

QString GeoPoint::url() const
{
    QString url = QStringLiteral("geo:%1,%2").arg(latitude, 0, 'g', 12).arg(longitude, 0, 'g', 12);
    if (altitude)
        url += QStringLiteral(",%1").arg(*altitude, 0, 'g', 12);
    // parse() reads a bare "+" as a space, so a real one must be escaped: "a+b" is written as
    // "a%2Bb".
    if (!query.isEmpty())
        url += QStringLiteral("?q=") + QString::fromLatin1(QUrl::toPercentEncoding(query));
    return url;
}
