#pragma once

#include <QString>
#include <optional>

// The texts of codes made from fields, in the standard forms the parsers read: "tel:",
// "mailto:", "sms:", "geo:", a VEVENT and "WIFI:". Each checks its fields first: none, and
// `error` says why in the user's language, when a field cannot be written.
class PayloadWriter
{
public:
    static std::optional<QString> tel(const QString& number, QString* error);
    static std::optional<QString> email(const QString& to, const QString& subject,
                                        const QString& body, QString* error);
    static std::optional<QString> sms(const QString& number, const QString& body, QString* error);
    // `place` is "LATITUDE,LONGITUDE" in decimal degrees.
    static std::optional<QString> geo(const QString& place, QString* error);
    // Times in ISO 8601: "2027-03-14T09:30:00Z" (UTC), "2027-03-14T09:30" (local), or a date
    // alone for an all-day event; `end` may be empty.
    static std::optional<QString> event(const QString& summary, const QString& start,
                                        const QString& end, const QString& location,
                                        QString* error);
    // `security` is WPA, WEP, SAE or nopass (any case; empty: WPA with a password, else open).
    static std::optional<QString> wifi(const QString& ssid, const QString& security,
                                       const QString& password, bool hidden, QString* error);
};
