#pragma once

#include "Extensions/CalendarEvent.h"
#include "Extensions/Contact.h"
#include "Extensions/EmailMessage.h"
#include "Extensions/GeoPoint.h"
#include "Extensions/OtpKey.h"
#include "Extensions/PaymentOrder.h"
#include "Extensions/TelLink.h"
#include "Extensions/TextMessage.h"
#include "Extensions/WifiCode.h"
#include "Model/QRCodeContentType.h"

#include <QString>
#include <variant>

class Code;

// What a code's text says, recognised when it is shown (the stored payload kind stays one of
// text, link and contact card). A text that is a link by the whole-text link test stays a
// link; a "tel:", "mailto:", "sms:" or "geo:" link is recognised as what it calls.
class Payload
{
public:
    enum class Kind
    {
        text,
        url,
        contact,
        wifi,
        tel,
        email,
        sms,
        geo,
        otp,
        event,
        payment,
    };

    // What the text says, for a code that stores it as `contentType` (a url is a text the
    // link test takes whole; a vcard holds the card markers). Surrounding white space is
    // left out.
    static Payload recognise(const QString& text, QRCodeContentType contentType);
    // The same for a scanned QR text.
    static Payload recognise(const QString& text);
    static Payload of(const Code& code);

    // "text", "wifi", "otp"…: the names the command line prints.
    static QString kindName(Kind kind);
    // "Text", "Wi-Fi", "Event"…: the label lists show beside a code.
    static QString kindTitle(Kind kind);

    // The text with its secrets (a Wi-Fi password, a one-time-password key's secret) as
    // dots; any other text unchanged.
    static QString textWithSecretsHidden(const QString& text);

    Kind kind() const { return m_kind; }
    // The payload of that kind, or none when the payload is of another.
    template<typename T> const T* as() const { return std::get_if<T>(&m_value); }
    // The link of a url payload, as given.
    QString link() const;

    // The short text lists, callouts and the printed history show: a Wi-Fi network's name, an
    // event's summary and date, a payment's name and amount, a key's issuer and account;
    // a contact's name lines; never a secret. Empty for text and url payloads, which show
    // their text.
    QString displayText() const;

private:
    Kind m_kind = Kind::text;
    std::variant<std::monostate, QString, Contact, WifiCode, TelLink, EmailMessage, TextMessage,
                 GeoPoint, OtpKey, CalendarEvent, PaymentOrder>
        m_value;
};
