#include "Extensions/TelLink.h"

#include "Extensions/UriQuery.h"

#include <QRegularExpression>

std::optional<TelLink> TelLink::parse(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!UriQuery::hasScheme(trimmed, QLatin1String("tel")))
        return std::nullopt;
    const QString number = UriQuery::decoded(QStringView(trimmed).mid(4)).trimmed();
    // Digits with the visual separators and the DTMF letters of RFC 3966, then parameters
    // (";ext=", ";phone-context=") which may hold anything.
    static const QRegularExpression digits(
        QStringLiteral(R"(^\+?[0-9A-Da-d*#()\-. /]*[0-9][0-9A-Da-d*#()\-. /pPwW,]*(;.*)?$)"));
    if (!digits.match(number).hasMatch())
        return std::nullopt;
    return TelLink{number};
}
