#pragma once

#include <QString>
#include <optional>

// A one-time-password key as two-factor set-up screens show it:
// otpauth://TYPE/LABEL?secret=…&issuer=…&algorithm=…&digits=…&period=…&counter=…
// (LABEL "Issuer:account", percent-encoded). The secret is the key itself: whoever reads it
// can make the codes, so it is shown only when the user asks.
class OtpKey
{
public:
    // None for other texts, for a type other than totp/hotp, a key without a secret, an hotp
    // key without a counter, and numbers that are not numbers.
    static std::optional<OtpKey> parse(const QString& text);
    // The text with the secret's value replaced by dots; any other text unchanged.
    static QString textWithSecretHidden(const QString& text);

    QString type; // "totp" or "hotp"
    QString issuer;
    QString account;
    QString algorithm = QStringLiteral("SHA1");
    int digits = 6;
    std::optional<int> period;     // totp only
    std::optional<qint64> counter; // hotp only
    QString secret;

    // "Issuer: account", or whichever of the two there is.
    QString title() const;
};
