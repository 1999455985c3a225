/*
 * Reports how a scanned text would be understood, without saving it to the history. A temporary
 * code is filled from the text, and type, display text, contact and payload are read from it into
 * one JSON object. Secrets are masked while that object is built, so the JSON and the plain text
 * output show the same thing.
 */
#include "Cli/InspectCommand.h"

#include "Cli/ContactJsonSerializer.h"
#include "Cli/PayloadJsonSerializer.h"
#include "Cli/PlainTextWriter.h"
#include "Extensions/CodeText.h"
#include "Extensions/Payload.h"
#include "Extensions/WifiCode.h"
#include "Model/Code.h"

#include <QCommandLineParser>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// Gives JSON null when the text is not a Wi-Fi code, so the "wifi" key is still present. An open
// network has no "password" key at all, while a hidden password leaves a note in its place.
QJsonValue wifiJson(const std::optional<WifiCode>& wifi, bool showPassword)
{
    if (!wifi)
        return QJsonValue();
    QJsonObject network;
    network[QStringLiteral("ssid")] = wifi->ssid;
    network[QStringLiteral("security")] = wifi->securityName();
    if (!wifi->password.isEmpty())
        network[QStringLiteral("password")] =
            showPassword ? wifi->password : QStringLiteral("(hidden: --show-password shows it)");
    network[QStringLiteral("hidden")] = wifi->hidden;
    if (!wifi->isSupported())
        network[QStringLiteral("unsupported")] = wifi->unsupportedReason();
    return network;
}

// The text with a Wi-Fi code's password field blanked out.
QString withoutPassword(QString text)
{
    // The field must follow the opening "WIFI:" or a semicolon. A backslash is taken together with
    // the character after it, so an escaped semicolon does not end the password:
    // "WIFI:S:Home;P:a\;b;;" becomes "WIFI:S:Home;P:********;;" with no part of it left over.
    static const QRegularExpression password(QStringLiteral(R"((^WIFI:|;)P:((?:\\.|[^;\\])*))"),
                                             QRegularExpression::CaseInsensitiveOption);
    return text.replace(password, QStringLiteral("\\1P:********"));
}

// The text with a one-time-password key's secret blanked out.
QString withoutSecret(QString text)
{
    // The value ends at the next "&" or "#", so the other parameters stay: "?secret=ABC&issuer=X"
    // becomes "?secret=********&issuer=X".
    static const QRegularExpression secret(QStringLiteral(R"(([?&]secret=)[^&#]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return text.replace(secret, QStringLiteral("\\1********"));
}

} // namespace

InspectCommand::InspectCommand()
    : Command(QStringLiteral("inspect"), QStringLiteral("Show what a scan of a text would store"),
              QStringLiteral("Shows what a scan of TEXT would store: its type, content type and "
                             "display text, and for a contact card its first contact."))
    , m_barcode(QStringLiteral("barcode"),
                QStringLiteral("As scanned from a barcode (any symbology but QR Code)."))
    , m_json(QStringLiteral("json"), QStringLiteral("Print JSON."))
    , m_showPassword(QStringLiteral("show-password"),
                     QStringLiteral("Show a Wi-Fi network's password and a one-time-password "
                                    "key's secret (hidden otherwise)."))
{}

void InspectCommand::addOptions(QCommandLineParser& parser)
{
    parser.addOptions({m_barcode, m_json, m_showPassword});
    parser.addPositionalArgument(QStringLiteral("TEXT"),
                                 QStringLiteral("The scanned text; - for standard input."));
}

int InspectCommand::run(const QCommandLineParser& parser)
{
    QString text;
    int status = Success;
    if (!textArgument(parser, text, status))
        return status;
    const auto code = newCode();
    if (!code)
        return inputError(QStringLiteral("cannot make a temporary store"));
    CodeText::fillFromText(*code, text, parser.isSet(m_barcode) ? QRCodeType::bar : QRCodeType::qr);

    QJsonObject result;
    result[QStringLiteral("type")] = typeName(code->type());
    result[QStringLiteral("contentType")] = contentTypeName(code->contentType());
    result[QStringLiteral("displayText")] = CodeText::displayText(*code);
    const auto contact = CodeText::contact(*code);
    result[QStringLiteral("contact")] =
        contact ? ContactJsonSerializer::toJson(*contact) : QJsonValue();
    // The payload has to be taken while the code still exists; after forget the rest works from
    // the payload and the original text.
    const Payload payload = Payload::of(*code);
    forget(code);
    const bool showSecrets = parser.isSet(m_showPassword);
    const auto wifi = WifiCode::parse(text);
    result[QStringLiteral("wifi")] = wifiJson(wifi, showSecrets);
    // Replaces the display text set earlier with the scanned text, masked. Without this the
    // password could still be read there although the "wifi" object hides it.
    if (wifi && !wifi->password.isEmpty() && !showSecrets)
        result[QStringLiteral("displayText")] = withoutPassword(text);
    if (payload.kind() == Payload::Kind::otp && !showSecrets)
        result[QStringLiteral("displayText")] = withoutSecret(text);
    // Must come after the "wifi" entry is set, because the serializer copies that object, already
    // masked, into the payload.
    result[QStringLiteral("payload")] =
        PayloadJsonSerializer::toJson(payload, showSecrets, result[QStringLiteral("wifi")]);

    if (parser.isSet(m_json))
        out() << QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Indented));
    else
        PlainTextWriter(out()).write(result);
    return Success;
}
