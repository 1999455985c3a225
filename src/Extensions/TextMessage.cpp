/*
 * Reads a message's number and body from the two families of texts, and writes them back as one
 * "sms:" address. The "to" schemes are split at colons and taken literally; "sms:" and "mms:" are
 * split as a URI and percent-decoded.
 */
#include "Extensions/TextMessage.h"

#include "Extensions/UriQuery.h"

#include <QUrl>

std::optional<TextMessage> TextMessage::parse(const QString& text)
{
    const QString trimmed = text.trimmed();
    TextMessage message;
    // Used only once hasScheme() has matched, when this first colon is the one that ends the
    // scheme.
    const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
    if (UriQuery::hasScheme(trimmed, QLatin1String("smsto")) ||
        UriQuery::hasScheme(trimmed, QLatin1String("mmsto"))) {
        const QStringView rest = QStringView(trimmed).mid(colon + 1);
        const qsizetype separator = rest.indexOf(QLatin1Char(':'));
        // A separator of -1 makes left() return the whole rest, so "SMSTO:555" is a number without
        // a body.
        message.number = rest.left(separator).trimmed().toString();
        if (separator >= 0)
            message.body = rest.mid(separator + 1).trimmed().toString();
    } else if (UriQuery::hasScheme(trimmed, QLatin1String("sms")) ||
               UriQuery::hasScheme(trimmed, QLatin1String("mms"))) {
        const QStringView rest = QStringView(trimmed).mid(colon + 1);
        const qsizetype question = rest.indexOf(QLatin1Char('?'));
        message.number = UriQuery::decoded(rest.left(question)).trimmed();
        if (question >= 0) {
            message.body =
                UriQuery::value(UriQuery::parameters(rest.mid(question + 1)), QLatin1String("body"))
                    .value_or(QString())
                    .trimmed();
        } else if (const qsizetype separator = message.number.indexOf(QLatin1Char(':'));
                   separator >= 0) {
            // "SMS:NUMBER:TEXT", as many generators write it.
            message.body = message.number.mid(separator + 1).trimmed();
            // Cut last, as the body above is taken from the uncut number.
            message.number = message.number.left(separator).trimmed();
        }
    } else {
        return std::nullopt;
    }
    if (message.number.isEmpty())
        return std::nullopt;
    return message;
}

QString TextMessage::url() const
{
    // A "?" in the number is encoded, so it cannot start the query; commas stay to separate
    // recipients.
    QString url =
        QStringLiteral("sms:") + QString::fromLatin1(QUrl::toPercentEncoding(number, "+,;=-.()*#"));
    if (!body.isEmpty())
        url += QStringLiteral("?body=") + QString::fromLatin1(QUrl::toPercentEncoding(body));
    return url;
}
