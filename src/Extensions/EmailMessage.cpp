/*
 * Turns the text of a code into an e-mail draft and turns a draft back into a mailto link. Parsing
 * trims the text, then picks one of three readings by its start: a mailto URI, a MATMSG record, or
 * a bare address that must fill the whole text. Each reading builds its own message and gives
 * nullopt when the text holds too little to use. The link builder works only from the message's
 * fields, so a draft from any of the three comes out in the same form.
 */
#include "Extensions/EmailMessage.h"

#include "Extensions/LinkDetector.h"
#include "Extensions/MeCardFields.h"
#include "Extensions/UriQuery.h"

#include <QUrl>
#include <algorithm>

namespace {

// Splits at commas and drops blank entries, so "a, ,b" gives "a" and "b".
QStringList addresses(const QString& list)
{
    QStringList result;
    for (const QString& address : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (const QString trimmed = address.trimmed(); !trimmed.isEmpty())
            result.append(trimmed);
    }
    return result;
}

std::optional<EmailMessage> fromMailto(const QString& text)
{
    // Skips the seven characters of "mailto:". Without a "?", `question` is -1 and left(-1)
    // returns the whole rest, so everything is taken as addresses.
    const QStringView rest = QStringView(text).mid(7);
    const qsizetype question = rest.indexOf(QLatin1Char('?'));
    EmailMessage message;
    // Each address is decoded on its own: an encoded comma ("%2C") separates nothing.
    for (const QStringView address : rest.left(question).split(QLatin1Char(','))) {
        if (const QString decoded = UriQuery::decoded(address).trimmed(); !decoded.isEmpty())
            message.to.append(decoded);
    }
    if (question >= 0) {
        // Address parameters add to the lists, so a repeated "cc" accumulates and "to" extends the
        // path's recipients; a repeated subject or body replaces the earlier one.
        for (const auto& [name, value] : UriQuery::parameters(rest.mid(question + 1))) {
            if (name == QLatin1String("to"))
                message.to.append(addresses(value));
            else if (name == QLatin1String("cc"))
                message.cc.append(addresses(value));
            else if (name == QLatin1String("bcc"))
                message.bcc.append(addresses(value));
            else if (name == QLatin1String("subject"))
                message.subject = value.trimmed();
            else if (name == QLatin1String("body"))
                message.body = value.trimmed();
        }
    }
    // A recipient is not required: "mailto:?subject=Hi" is accepted, a lone "mailto:" is not.
    if (message.to.isEmpty() && message.cc.isEmpty() && message.bcc.isEmpty() &&
        message.subject.isEmpty() && message.body.isEmpty())
        return std::nullopt;
    return message;
}

std::optional<EmailMessage> fromMatmsg(const QString& text)
{
    const auto fields = MeCardFields::split(QStringView(text).mid(7));
    if (!fields)
        return std::nullopt;
    EmailMessage message;
    for (const auto& [name, raw] : *fields) {
        // Unescaping comes after the fields are split, so an escaped separator stays part of its
        // value.
        const QString value = MeCardFields::unescaped(raw).trimmed();
        if (name == QLatin1String("TO"))
            message.to.append(addresses(value));
        else if (name == QLatin1String("SUB"))
            message.subject = value;
        else if (name == QLatin1String("BODY"))
            message.body = value;
    }
    // Unlike a mailto link, a record without a recipient is refused, even with a subject or body.
    if (message.to.isEmpty())
        return std::nullopt;
    return message;
}

} // namespace

std::optional<EmailMessage> EmailMessage::parse(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (UriQuery::hasScheme(trimmed, QLatin1String("mailto")))
        return fromMailto(trimmed);
    if (UriQuery::hasScheme(trimmed, QLatin1String("matmsg")))
        return fromMatmsg(trimmed);
    // A bare address is one word holding an "@"; other texts need no look for links.
    if (!trimmed.contains(QLatin1Char('@')) ||
        std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isSpace(); }))
        return std::nullopt;
    const auto link = LinkDetector::first(trimmed);
    // The match must start at 0 and span the whole text; an address with anything attached is not
    // taken as a message.
    if (link && link->kind == LinkMatch::Kind::email && link->position == 0 &&
        link->length == trimmed.size()) {
        EmailMessage message;
        message.to.append(trimmed);
        return message;
    }
    return std::nullopt;
}

QString EmailMessage::url() const
{
    const auto encoded = [](const QString& value) {
        // The listed characters stay readable. Commas, "&", "?", "#" and "%" are still encoded,
        // since they would otherwise split the recipients or the query.
        return QString::fromLatin1(QUrl::toPercentEncoding(value, "@!$'()*+;=:/"));
    };
    QStringList recipients;
    for (const QString& address : to)
        recipients.append(encoded(address));
    QStringList query;
    for (const QString& address : cc)
        query.append(QStringLiteral("cc=") + encoded(address));
    for (const QString& address : bcc)
        query.append(QStringLiteral("bcc=") + encoded(address));
    if (!subject.isEmpty())
        query.append(QStringLiteral("subject=") + encoded(subject));
    if (!body.isEmpty())
        query.append(QStringLiteral("body=") + encoded(body));
    QString url = QStringLiteral("mailto:") + recipients.join(QLatin1Char(','));
    if (!query.isEmpty())
        url += QLatin1Char('?') + query.join(QLatin1Char('&'));
    return url;
}
