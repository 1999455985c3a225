/*
 * Takes the shared field syntax apart in stages. split() cuts the text into fields, commaParts()
 * cuts a value into parts, and both use splitUnescaped(), which leaves the escapes in. Unescaping
 * must come last and only once, as afterwards an escaped separator looks like a real one.
 */
#include "Extensions/MeCardFields.h"

QStringList MeCardFields::splitUnescaped(QStringView text, QChar separator)
{
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The backslash and the next character are copied as a pair, so "a\;b;c" gives "a\;b" and
        // "c". A lone backslash at the end is an ordinary character.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            current += c;
            current += text.at(++i);
        } else if (c == separator) {
            parts.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The last part has no separator after it; even an empty text gives one empty part.
    parts.append(current);
    return parts;
}

std::optional<QList<QPair<QString, QString>>> MeCardFields::split(QStringView text)
{
    QList<QPair<QString, QString>> fields;
    const QStringList parts = splitUnescaped(text, QLatin1Char(';'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if (part.trimmed().isEmpty()) {
            // ";;" ends the code; what follows is no field of it.
            if (i + 1 < parts.size() && parts.at(i + 1).trimmed().isEmpty())
                break;
            continue;
        }
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        if (colon <= 0) {
            // Generators that leave a ";" in a value unescaped: it belongs to the field
            // before.
            if (fields.isEmpty())
                return std::nullopt;
            // The separator lost in splitting is put back: "NOTE:a;b" gives the value "a;b".
            fields.last().second += QLatin1Char(';') + part;
            continue;
        }
        fields.append({part.left(colon).trimmed().toUpper(), part.mid(colon + 1)});
    }
    return fields;
}

QStringList MeCardFields::commaParts(QStringView value)
{
    QStringList parts = splitUnescaped(value, QLatin1Char(','));
    for (QString& part : parts)
        part = unescaped(part);
    return parts;
}

QString MeCardFields::unescaped(QStringView value)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // Skipping the backslash takes the next character as it is, so "\\" gives one backslash.
        if (value.at(i) == QLatin1Char('\\') && i + 1 < value.size())
            ++i;
        result += value.at(i);
    }
    return result;
}
