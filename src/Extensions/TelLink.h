#pragma once

#include <QString>
#include <optional>

// A phone number to call, from a "tel:" text (RFC 3966), the scheme in any case.
class TelLink
{
public:
    // None for any other text, or one whose number holds no digit or letters a dialer
    // cannot take ("tel:call me").
    static std::optional<TelLink> parse(const QString& text);

    // As written after the scheme (percent-decoded), separators and parameters kept.
    QString number;

    // The address a dialer is handed.
    QString url() const { return QStringLiteral("tel:") + number; }
};
