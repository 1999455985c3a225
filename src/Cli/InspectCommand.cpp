/*
 * Runs a text through the same filling step that scan --save uses, but on a temporary code, and
 * prints the outcome. All results are gathered in one JSON object, which is then printed either as
 * JSON or through PlainTextWriter, so both forms show the same data.
 */
#include "Cli/InspectCommand.h"

#include "Cli/ContactJsonSerializer.h"
#include "Cli/PlainTextWriter.h"
#include "Extensions/CodeText.h"
#include "Model/Code.h"

#include <QCommandLineParser>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

InspectCommand::InspectCommand()
    : Command(QStringLiteral("inspect"), QStringLiteral("Show what a scan of a text would store"),
              QStringLiteral("Shows what a scan of TEXT would store: its type, content type and "
                             "display text, and for a contact card its first contact."))
    , m_barcode(QStringLiteral("barcode"),
                QStringLiteral("As scanned from a barcode (any symbology but QR Code)."))
    , m_json(QStringLiteral("json"), QStringLiteral("Print JSON."))
{}

void InspectCommand::addOptions(QCommandLineParser& parser)
{
    parser.addOptions({m_barcode, m_json});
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
    // The text alone does not tell which kind of code it came from, so --barcode decides the type.
    CodeText::fillFromText(*code, text, parser.isSet(m_barcode) ? QRCodeType::bar : QRCodeType::qr);

    QJsonObject result;
    result[QStringLiteral("type")] = typeName(code->type());
    result[QStringLiteral("contentType")] = contentTypeName(code->contentType());
    result[QStringLiteral("displayText")] = CodeText::displayText(*code);
    const auto contact = CodeText::contact(*code);
    // Without a contact the key is still set, to null: JSON output shows "contact": null, while
    // the plain output leaves the line out.
    result[QStringLiteral("contact")] =
        contact ? ContactJsonSerializer::toJson(*contact) : QJsonValue();
    // The code is given up only after everything needed from it is in `result`; nothing below may
    // read it.
    forget(code);

    if (parser.isSet(m_json))
        out() << QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Indented));
    else
        PlainTextWriter(out()).write(result);
    return Success;
}
