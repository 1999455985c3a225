#pragma once

#include <QJsonObject>

class Payload;

// What a code's text says as JSON: "kind" and the fields of that kind. A field the text does
// not give is left out. A one-time-password key's secret is in only when `showSecrets`.
class PayloadJsonSerializer
{
public:
    // `wifi` is the Wi-Fi object the command prints beside it, used as it is.
    static QJsonObject toJson(const Payload& payload, bool showSecrets, const QJsonValue& wifi);
};
