#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>
#include <optional>

// The parts of the "scheme:path?query" texts codes carry (mailto:, sms:, geo:, otpauth:).
class UriQuery
{
public:
    // Percent-decoded as UTF-8 ("%C3%A9" is "é"); "+" stays "+" unless `plusIsSpace`.
    static QString decoded(QStringView text, bool plusIsSpace = false);
    // The name=value pairs of a query ("a=1&b=2"), in order, names in lower case, both
    // decoded. A pair without "=" has an empty value.
    static QList<QPair<QString, QString>> parameters(QStringView query, bool plusIsSpace = false);
    // The value of the first pair of that (lower-case) name, if any.
    static std::optional<QString> value(const QList<QPair<QString, QString>>& parameters,
                                        QLatin1String name);
    // Whether `text` starts with `scheme` (compared without case) followed by ":".
    static bool hasScheme(QStringView text, QLatin1String scheme);
};
