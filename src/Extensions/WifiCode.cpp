/*
 * Turns the text of a Wi-Fi code into a WifiCode value, and that value into display names, a
 * refusal message or a NetworkManager request. parse() decides whether text is a Wi-Fi code at
 * all, and textWithPasswordHidden() asks it first, so both agree on what counts as one. A parsed
 * code may still be one that cannot be joined, so isSupported() has to be checked before network()
 * is used.
 */
#include "Extensions/WifiCode.h"

#include "Extensions/MeCardFields.h"
#include "Platform/Strings.h"

#include <QList>
#include <QPair>

namespace {

const QLatin1String prefix("WIFI:");

// Quotes go first, then escapes: "a\;b" in quotes becomes a;b. A value ending in a backslash and a
// quote keeps both its quotes, because that last quote is taken as an escaped character and not as
// the closing one.
QString unescaped(QStringView value)
{
    // A value in double quotes is the text between them.
    if (value.size() >= 2 && value.front() == QLatin1Char('"') &&
        value.back() == QLatin1Char('"') && !value.endsWith(QLatin1String("\\\""))) {
        value = value.mid(1, value.size() - 2);
    }
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash in last place has nothing to escape and is kept as it is.
        if (value.at(i) == QLatin1Char('\\') && i + 1 < value.size())
            ++i;
        result += value.at(i);
    }
    return result;
}

} // namespace

QString WifiCode::textWithPasswordHidden(const QString& text)
{
    if (!parse(text))
        return text;
    const QString trimmed = text.trimmed();
    // Same split as in parse(), so a password is found here exactly where parse() found it.
    QStringList fields =
        MeCardFields::splitUnescaped(QStringView(trimmed).mid(prefix.size()), QLatin1Char(';'));
    for (QString& field : fields) {
        // Always the same number of dots: the length of a password is part of it.
        if (field.startsWith(QLatin1String("P:"), Qt::CaseInsensitive) && field.size() > 2)
            field = field.left(2) + QString(8, QChar(0x2022));
    }
    // The prefix is cut from the text and not from the constant, so "wifi:" keeps its own letter
    // case.
    return trimmed.left(prefix.size()) + fields.join(QLatin1Char(';'));
}

std::optional<WifiCode> WifiCode::parse(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(prefix, Qt::CaseInsensitive))
        return std::nullopt;

    WifiCode code;
    bool haveSsid = false;
    bool haveType = false;
    for (const QString& field :
         MeCardFields::splitUnescaped(QStringView(trimmed).mid(prefix.size()), QLatin1Char(';'))) {
        // The closing ";;" yields empty fields, which are no error.
        if (field.isEmpty())
            continue;
        const qsizetype colon = field.indexOf(QLatin1Char(':'));
        // Both a missing colon (-1) and one in first place (0, an empty key) reject the whole
        // text.
        if (colon <= 0)
            return std::nullopt; // not a field: not a Wi-Fi code after all
        const QString key = field.left(colon).toUpper();
        // Only the first colon separates: "S:a:b" gives the name a:b. A key that comes twice keeps
        // its last value.
        const QString value = unescaped(QStringView(field).mid(colon + 1));
        if (key == QLatin1String("S")) {
            code.ssid = value;
            haveSsid = true;
        } else if (key == QLatin1String("T")) {
            code.securityText = value;
            haveType = true;
        } else if (key == QLatin1String("P")) {
            code.password = value;
        } else if (key == QLatin1String("H")) {
            code.hidden = value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        }
        // Other fields (EAP identities, R:, K:…) say nothing we join with.
    }
    if (!haveSsid || code.ssid.isEmpty())
        return std::nullopt;

    // Trimmed and upper-cased for the comparisons only; securityText stays as written for
    // messages.
    const QString type = code.securityText.trimmed().toUpper();
    if (!haveType || type.isEmpty()) {
        // Codes that leave the type out but carry a password are WPA networks in practice.
        code.security = code.password.isEmpty() ? Security::Open : Security::WPA;
    } else if (type == QLatin1String("NOPASS") || type == QLatin1String("NONE") ||
               type == QLatin1String("OPEN")) {
        code.security = Security::Open;
    } else if (type == QLatin1String("WEP")) {
        code.security = Security::WEP;
    } else if (type == QLatin1String("SAE") || type == QLatin1String("WPA3")) {
        // The EAP test has to come before the "WPA" prefix test, or "WPA2-EAP" would be taken for
        // a personal network.
        code.security = Security::SAE;
    } else if (type.contains(QLatin1String("EAP")) || type.contains(QLatin1String("ENTERPRISE"))) {
        code.security = Security::Enterprise;
    } else if (type.startsWith(QLatin1String("WPA"))) {
        code.security = Security::WPA;
    } else {
        code.security = Security::Enterprise; // unknown: never guess a key management
    }
    return code;
}

QString WifiCode::unsupportedReason() const
{
    if (isSupported())
        return {};
    // Both arguments go in with one call, so a "%2" inside a network name is not replaced in turn.
    return Strings::text("msg_wifi_unsupported")
        .arg(ssid, securityText.isEmpty() ? QStringLiteral("WPA2-EAP") : securityText);
}

QString WifiCode::securityName() const
{
    switch (security) {
    case Security::Open:
        return Strings::text("t_wifi_open");
    case Security::WEP:
        return QStringLiteral("WEP");
    case Security::WPA:
        return QStringLiteral("WPA/WPA2");
    case Security::SAE:
        return QStringLiteral("WPA3");
    case Security::Enterprise:
        break;
    }
    return securityText.isEmpty() ? QStringLiteral("Enterprise") : securityText;
}

NetworkManagerClient::Network WifiCode::network() const
{
    NetworkManagerClient::Network network;
    network.ssid = ssid;
    network.password = password;
    network.hidden = hidden;
    switch (security) {
    case Security::WEP:
        network.security = NetworkManagerClient::Security::WEP;
        break;
    case Security::WPA:
        network.security = NetworkManagerClient::Security::WPA;
        break;
    case Security::SAE:
        network.security = NetworkManagerClient::Security::SAE;
        break;
    // Enterprise shares this value only to complete the switch; it does not describe such a
    // network, hence the isSupported() condition.
    case Security::Open:
    case Security::Enterprise:
        network.security = NetworkManagerClient::Security::Open;
        break;
    }
    return network;
}
