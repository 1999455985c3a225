/*
 * Works out what kind of content a text holds and gives the names, labels and short display text
 * for that kind. The three-step path is recognise(), which tries one parser after another and
 * stores the kind with its parsed value, then kind() or as() to look at the result, and
 * displayText() to turn it into a few lines in the user's locale. of() and the one-argument
 * recognise() only supply the content type and pass on to the main one. textWithSecretsHidden()
 * stands apart: it works on plain text and needs no Payload.
 */
#include "Extensions/Payload.h"

#include "Extensions/CodeText.h"
#include "Extensions/LinkDetector.h"
#include "Extensions/MeCard.h"
#include "Extensions/VCardReader.h"
#include "Model/Code.h"
#include "Platform/Strings.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

namespace {

// "14 Mar 2027, 09:30" in the user's language; a date alone for an all-day event.
QString eventTime(const QString& iso)
{
    // Ten characters is the length of a date alone, such as "2027-03-14".
    if (iso.size() == 10)
        return QLocale().toString(QDate::fromString(iso, Qt::ISODate), QLocale::ShortFormat);
    // The Z comes off before parsing, so the digits are first read as plain clock time.
    // setTimeZone() then declares that same clock time to be UTC without shifting it, and
    // toLocalTime() does the shift. "2027-03-14T09:30:00Z" is shown as 10:30 to a user one hour
    // ahead of UTC; a time without Z keeps its digits.
    QString local = iso;
    local.remove(QLatin1Char('Z'));
    QDateTime time = QDateTime::fromString(local, Qt::ISODate);
    if (iso.endsWith(QLatin1Char('Z'))) {
        time.setTimeZone(QTimeZone::utc());
        time = time.toLocalTime();
    }
    return QLocale().toString(time, QLocale::ShortFormat);
}

} // namespace

// The first parser that accepts the text decides, so the order of the tests matters. The content
// type is looked at after all of them, which is how a "tel:" text stored as a url still becomes a
// tel payload. When nothing matches, the result stays a text payload without a value.
Payload Payload::recognise(const QString& text, QRCodeContentType contentType)
{
    Payload payload;
    const QString trimmed = text.trimmed();
    // Kind and value are set together here and must stay in step: displayText() picks a type by
    // m_kind and dereferences as<T>() without a null test.
    const auto set = [&payload](Kind kind, auto value) {
        payload.m_kind = kind;
        payload.m_value = std::move(value);
        return payload;
    };
    if (trimmed.isEmpty())
        return payload;
    if (auto wifi = WifiCode::parse(trimmed))
        return set(Kind::wifi, *wifi);
    if (auto tel = TelLink::parse(trimmed))
        return set(Kind::tel, *tel);
    if (auto message = TextMessage::parse(trimmed))
        return set(Kind::sms, *message);
    if (auto email = EmailMessage::parse(trimmed))
        return set(Kind::email, *email);
    if (auto point = GeoPoint::parse(trimmed))
        return set(Kind::geo, *point);
    if (auto key = OtpKey::parse(trimmed))
        return set(Kind::otp, *key);
    if (auto event = CalendarEvent::parse(trimmed))
        return set(Kind::event, *event);
    if (auto order = PaymentOrder::parse(trimmed))
        return set(Kind::payment, *order);
    if (auto card = MeCard::parse(trimmed))
        return set(Kind::contact, *card);
    // The reader gets the untrimmed text. Of several cards the first is used, and when none can be
    // read the payload stays plain text.
    if (contentType == QRCodeContentType::vcard) {
        const QList<Contact> cards = VCardReader::read(text.toUtf8());
        if (!cards.isEmpty())
            return set(Kind::contact, cards.first());
    }
    // The link is kept as given, with any surrounding white space, not as the trimmed copy the
    // parsers saw.
    if (contentType == QRCodeContentType::url)
        return set(Kind::url, text);
    return payload;
}

Payload Payload::recognise(const QString& text)
{
    return recognise(text, CodeText::contentTypeOf(text, QRCodeType::qr));
}

Payload Payload::of(const Code& code)
{
    // A code without a raw value counts as an empty text and becomes a text payload.
    return recognise(code.rawValue().value_or(QString()), code.contentKind());
}

QString Payload::kindName(Kind kind)
{
    // There is no default case, so a compiler can warn when a new Kind is not handled here. The
    // return after the switch covers values outside the enum.
    switch (kind) {
    case Kind::text:
        return QStringLiteral("text");
    case Kind::url:
        return QStringLiteral("url");
    case Kind::contact:
        return QStringLiteral("contact");
    case Kind::wifi:
        return QStringLiteral("wifi");
    case Kind::tel:
        return QStringLiteral("tel");
    case Kind::email:
        return QStringLiteral("email");
    case Kind::sms:
        return QStringLiteral("sms");
    case Kind::geo:
        return QStringLiteral("geo");
    case Kind::otp:
        return QStringLiteral("otp");
    case Kind::event:
        return QStringLiteral("event");
    case Kind::payment:
        return QStringLiteral("payment");
    }
    return QStringLiteral("text");
}

QString Payload::kindTitle(Kind kind)
{
    switch (kind) {
    case Kind::text:
        return Strings::text("t_data");
    case Kind::url:
        return Strings::text("t_url");
    case Kind::contact:
        return Strings::text("t_contact");
    case Kind::wifi:
        return Strings::text("t_wifi");
    case Kind::tel:
        return Strings::text("t_kind_tel");
    case Kind::email:
        return Strings::text("t_email");
    case Kind::sms:
        return Strings::text("t_kind_sms");
    case Kind::geo:
        return Strings::text("t_kind_geo");
    case Kind::otp:
        return Strings::text("t_kind_otp");
    case Kind::event:
        return Strings::text("t_kind_event");
    case Kind::payment:
        return Strings::text("t_kind_payment");
    }
    return Strings::text("t_data");
}

QString Payload::textWithSecretsHidden(const QString& text)
{
    // Searches call this for every code at every keystroke: most texts hold no secret, and
    // are given back as they are without a parse.
    const QStringView trimmed = QStringView(text).trimmed();
    // Trimming is for this test alone; the functions that hide the secret get the text as given.
    if (trimmed.startsWith(QLatin1String("WIFI:"), Qt::CaseInsensitive))
        return WifiCode::textWithPasswordHidden(text);
    if (trimmed.startsWith(QLatin1String("otpauth:"), Qt::CaseInsensitive))
        return OtpKey::textWithSecretHidden(text);
    return text;
}

QString Payload::link() const
{
    // Among the payloads, only a url holds a QString, so the pointer is null for the other kinds
    // and the result is empty.
    const QString* link = as<QString>();
    return link ? *link : QString();
}

QString Payload::displayText() const
{
    // Cases may append empty fields freely, since they are dropped before the join. Text and url
    // add no line and so give an empty string.
    QStringList lines;
    switch (m_kind) {
    case Kind::text:
    case Kind::url:
        break;
    case Kind::contact: {
        // A card that gives only a formatted name (MECARD's N without a comma) shows that.
        const Contact& card = *as<Contact>();
        const QString text = CodeText::contactText(card);
        lines.append(text.isEmpty() ? card.formattedName() : text);
        break;
    }
    case Kind::wifi:
        lines.append(as<WifiCode>()->ssid);
        break;
    case Kind::tel:
        lines.append(as<TelLink>()->number);
        break;
    case Kind::email: {
        const EmailMessage& message = *as<EmailMessage>();
        lines.append(message.to.join(QLatin1String(", ")));
        lines.append(message.subject);
        break;
    }
    case Kind::sms: {
        const TextMessage& message = *as<TextMessage>();
        lines.append(message.number);
        lines.append(message.body);
        break;
    }
    case Kind::geo: {
        const GeoPoint& point = *as<GeoPoint>();
        // The place's query and its coordinates go on separate lines; five decimals are kept, in
        // the locale's digits.
        lines.append(point.query);
        lines.append(QStringLiteral("%1, %2").arg(QLocale().toString(point.latitude, 'f', 5),
                                                  QLocale().toString(point.longitude, 'f', 5)));
        break;
    }
    case Kind::otp:
        lines.append(as<OtpKey>()->title());
        break;
    case Kind::event: {
        const CalendarEvent& event = *as<CalendarEvent>();
        lines.append(event.summary);
        lines.append(eventTime(event.start));
        break;
    }
    case Kind::payment: {
        const PaymentOrder& order = *as<PaymentOrder>();
        lines.append(order.name);
        if (!order.amount.isEmpty())
            lines.append(QLocale().toCurrencyString(order.amount.toDouble(), QStringLiteral("€")));
        break;
    }
    }
    // A null QString compares equal to an empty one, so this removes the empty lines as well.
    lines.removeAll(QString());
    return lines.join(QLatin1Char('\n'));
}
