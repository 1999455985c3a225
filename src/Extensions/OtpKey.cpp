/*
 * Reads otpauth links into keys and hides the secret in such a text for display. parse() cuts the
 * text by hand into type, label and query, takes the query's fields through UriQuery, and gives no
 * key at the first part it cannot use. textWithSecretHidden() asks parse() whether the text is a
 * key at all, then edits the text itself and not the parsed fields. title() puts together the
 * issuer and account that parse() found.
 */
#include "Extensions/OtpKey.h"

#include "Extensions/UriQuery.h"

#include <QRegularExpression>

namespace {

const QLatin1String scheme("otpauth://");

// A missing value gives none just as a malformed or negative one does. A caller that has a default
// for the missing case must test for the value first, as parse() does for digits and period.
std::optional<qint64> number(const std::optional<QString>& value)
{
    if (!value)
        return std::nullopt;
    bool ok = false;
    const qint64 result = value->trimmed().toLongLong(&ok);
    if (!ok || result < 0)
        return std::nullopt;
    return result;
}

} // namespace

std::optional<OtpKey> OtpKey::parse(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(scheme, Qt::CaseInsensitive))
        return std::nullopt;
    const QStringView rest = QStringView(trimmed).mid(scheme.size());
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return std::nullopt;
    OtpKey key;
    key.type = rest.left(slash).toString().toLower();
    if (key.type != QLatin1String("totp") && key.type != QLatin1String("hotp"))
        return std::nullopt;
    const QStringView afterType = rest.mid(slash + 1);
    // Without a "?" this is -1, and left(-1) takes the whole view as the label.
    const qsizetype question = afterType.indexOf(QLatin1Char('?'));
    const QString label = UriQuery::decoded(afterType.left(question));
    const auto parameters =
        UriQuery::parameters(question < 0 ? QStringView() : afterType.mid(question + 1));

    key.secret = UriQuery::value(parameters, QLatin1String("secret")).value_or(QString()).trimmed();
    if (key.secret.isEmpty())
        return std::nullopt;

    // Without a colon this is -1, so mid(0) makes the whole label the account. "Example: alice"
    // gives issuer "Example" and account "alice".
    const qsizetype colon = label.indexOf(QLatin1Char(':'));
    key.account = label.mid(colon + 1).trimmed();
    if (colon >= 0)
        key.issuer = label.left(colon).trimmed();
    // The issuer parameter replaces the prefix taken from the label, so this has to come second.
    if (const auto issuer = UriQuery::value(parameters, QLatin1String("issuer")))
        key.issuer = issuer->trimmed();

    if (const auto algorithm = UriQuery::value(parameters, QLatin1String("algorithm")))
        key.algorithm = algorithm->trimmed().toUpper();
    if (const auto digits = UriQuery::value(parameters, QLatin1String("digits"))) {
        const auto value = number(digits);
        // A count outside 1 to 10 rejects the key and does not fall back to the default 6.
        if (!value || *value == 0 || *value > 10)
            return std::nullopt;
        key.digits = int(*value);
    }
    if (key.type == QLatin1String("totp")) {
        key.period = 30;
        if (const auto period = UriQuery::value(parameters, QLatin1String("period"))) {
            // The upper bound keeps the cast to int from overflowing.
            const auto value = number(period);
            if (!value || *value == 0 || *value > std::numeric_limits<int>::max())
                return std::nullopt;
            key.period = int(*value);
        }
    } else {
        // A counter has no default: a missing one and a bad one both end in no key, while 0 is
        // accepted.
        key.counter = number(UriQuery::value(parameters, QLatin1String("counter")));
        if (!key.counter)
            return std::nullopt;
    }
    return key;
}

QString OtpKey::textWithSecretHidden(const QString& text)
{
    if (!parse(text))
        return text;
    // Always the same number of dots: the length of a secret is part of it.
    static const QRegularExpression secret(QStringLiteral(R"(([?&]secret=)[^&#]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString hidden = text;
    // The captured separator and name go back as they were written; the value up to the next "&"
    // or "#" is what changes.
    return hidden.replace(secret, QStringLiteral("\\1") + QString(8, QChar(0x2022)));
}

QString OtpKey::title() const
{
    if (issuer.isEmpty())
        return account;
    if (account.isEmpty())
        return issuer;
    return issuer + QStringLiteral(": ") + account;
}
