/*
 * Turns a recognised payload into a JSON object whose "kind" names what it is and whose other keys
 * depend on that kind. Each block asks the payload for one type and is skipped when it gets null.
 * Text fields mostly go through put, which leaves out empty ones, so a reader of the JSON must
 * expect keys to be missing.
 */
#include "Cli/PayloadJsonSerializer.h"

#include "Cli/ContactJsonSerializer.h"
#include "Extensions/Payload.h"

#include <QJsonArray>

namespace {

void put(QJsonObject& object, const char* name, const QString& text)
{
    if (!text.isEmpty())
        object[QLatin1String(name)] = text;
}

// The same rule for lists: an empty list adds no key rather than an empty array.
void put(QJsonObject& object, const char* name, const QStringList& list)
{
    if (!list.isEmpty())
        object[QLatin1String(name)] = QJsonArray::fromStringList(list);
}

} // namespace

QJsonObject PayloadJsonSerializer::toJson(const Payload& payload, bool showSecrets,
                                          const QJsonValue& wifi)
{
    QJsonObject object;
    object[QStringLiteral("kind")] = Payload::kindName(payload.kind());
    if (payload.kind() == Payload::Kind::url)
        put(object, "url", payload.link());
    // A contact and a Wi-Fi network hold the fields their own keys beside hold.
    if (const auto* contact = payload.as<Contact>()) {
        // The assignment replaces the whole object, including the "kind" set at the top, which is
        // why it is set again afterwards.
        object = ContactJsonSerializer::toJson(*contact);
        object[QStringLiteral("kind")] = Payload::kindName(payload.kind());
    }
    // The payload serves only as a test here. The fields come from the caller's object, which has
    // already dealt with the password; reading them from the payload would bypass that.
    if (payload.as<WifiCode>() && wifi.isObject()) {
        object = wifi.toObject();
        object[QStringLiteral("kind")] = Payload::kindName(payload.kind());
    }
    if (const auto* tel = payload.as<TelLink>())
        put(object, "number", tel->number);
    if (const auto* email = payload.as<EmailMessage>()) {
        // Written directly, so an e-mail without recipients still shows an empty "to" array,
        // unlike "cc" and "bcc".
        object[QStringLiteral("to")] = QJsonArray::fromStringList(email->to);
        put(object, "cc", email->cc);
        put(object, "bcc", email->bcc);
        put(object, "subject", email->subject);
        put(object, "body", email->body);
    }
    if (const auto* message = payload.as<TextMessage>()) {
        put(object, "number", message->number);
        put(object, "body", message->body);
    }
    if (const auto* point = payload.as<GeoPoint>()) {
        object[QStringLiteral("latitude")] = point->latitude;
        object[QStringLiteral("longitude")] = point->longitude;
        // Tests whether there is an altitude, not its value, so a height of 0 is still written.
        if (point->altitude)
            object[QStringLiteral("altitude")] = *point->altitude;
        put(object, "query", point->query);
    }
    if (const auto* key = payload.as<OtpKey>()) {
        object[QStringLiteral("type")] = key->type;
        put(object, "issuer", key->issuer);
        put(object, "account", key->account);
        object[QStringLiteral("algorithm")] = key->algorithm;
        object[QStringLiteral("digits")] = key->digits;
        if (key->period)
            object[QStringLiteral("period")] = *key->period;
        // JSON numbers are held as doubles here, which are exact for whole numbers up to
        // 9007199254740992 (2 to the power 53). A counter of 0 is present and is written.
        if (key->counter)
            object[QStringLiteral("counter")] = double(*key->counter);
        // When secrets are hidden the key is left out altogether, with no note in its place as a
        // Wi-Fi password has.
        if (showSecrets)
            object[QStringLiteral("secret")] = key->secret;
    }
    if (const auto* event = payload.as<CalendarEvent>()) {
        put(object, "summary", event->summary);
        put(object, "start", event->start);
        put(object, "end", event->end);
        put(object, "timeZone", event->timeZone);
        put(object, "location", event->location);
        put(object, "description", event->description);
    }
    // Each field here goes through put, so an order with only a name and an IBAN gives just those
    // two keys beside "kind".
    if (const auto* order = payload.as<PaymentOrder>()) {
        put(object, "name", order->name);
        put(object, "iban", order->iban);
        put(object, "bic", order->bic);
        put(object, "amount", order->amount);
        put(object, "currency", order->currency);
        put(object, "reference", order->reference);
        put(object, "text", order->text);
        put(object, "purpose", order->purpose);
        put(object, "information", order->information);
    }
    return object;
}
