/*
 * Splits and decodes URI texts; parameters() cuts at separators before decoding, so an encoded "&"
 * or "=" stays inside its name or value.
 */
#include "Extensions/UriQuery.h"

#include <QUrl>

QString UriQuery::decoded(QStringView text, bool plusIsSpace)
{
    QByteArray bytes = text.toUtf8();
    // Done before decoding, so an encoded plus survives: "a+b%2Bc" becomes "a b+c".
    if (plusIsSpace)
        bytes.replace('+', ' ');
    return QUrl::fromPercentEncoding(bytes);
}

QList<QPair<QString, QString>> UriQuery::parameters(QStringView query, bool plusIsSpace)
{
    QList<QPair<QString, QString>> pairs;
    for (const QStringView pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        // Only the first "=" splits: "a=b=c" gives "a" and "b=c".
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        const QStringView name = equals < 0 ? pair : pair.left(equals);
        const QStringView value = equals < 0 ? QStringView() : pair.mid(equals + 1);
        pairs.append({decoded(name, plusIsSpace).toLower(), decoded(value, plusIsSpace)});
    }
    return pairs;
}

std::optional<QString> UriQuery::value(const QList<QPair<QString, QString>>& parameters,
                                       QLatin1String name)
{
    for (const auto& [key, value] : parameters) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

bool UriQuery::hasScheme(QStringView text, QLatin1String scheme)
{
    // The size test keeps at() in range; the colon test keeps "sms" from matching "smsto:".
    return text.size() > scheme.size() && text.at(scheme.size()) == QLatin1Char(':') &&
           text.startsWith(scheme, Qt::CaseInsensitive);
}
