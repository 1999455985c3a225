#include "Cli/DecodeCommand.h"

#include "Extensions/CodeReader.h"
#include "Extensions/CodeText.h"
#include "Model/Code.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

DecodeCommand::DecodeCommand()
    : Command(QStringLiteral("decode"), QStringLiteral("Print the codes found in images"),
              QStringLiteral("Prints the text of every code found in each image, one a line."))
    , m_json(QStringLiteral("json"),
             QStringLiteral("Print a JSON array: one object per image with its codes' symbology, "
                            "type, content type, text and corners."))
{}

void DecodeCommand::addOptions(QCommandLineParser& parser)
{
    parser.addOption(m_json);
    parser.addPositionalArgument(
        QStringLiteral("IMAGE"),
        QStringLiteral("PNG, JPEG or any image Qt reads; - for standard input."),
        QStringLiteral("IMAGE..."));
}

int DecodeCommand::run(const QCommandLineParser& parser)
{
    const QStringList images = parser.positionalArguments();
    if (images.isEmpty())
        return usageError(QStringLiteral("no IMAGE given"));
    const bool json = parser.isSet(m_json);

    int result = Success;
    QJsonArray report;
    for (const QString& path : images) {
        QString why;
        const QImage image = readImage(path, why);
        if (image.isNull()) {
            inputError(QStringLiteral("cannot read image '%1': %2").arg(path, why));
            result = BadUsage;
            continue;
        }
        bool decoded = false;
        QJsonArray entries;
        for (const auto& found : CodeReader::read(image)) {
            decoded = decoded || found.text.has_value();
            if (json)
                entries.append(describe(found));
            else if (found.text)
                out() << *found.text << '\n';
        }
        if (json)
            report.append(
                QJsonObject{{QStringLiteral("file"), path}, {QStringLiteral("codes"), entries}});
        if (!decoded) {
            err() << program() << " decode: no code found in '" << path << "'\n";
            if (result == Success)
                result = NothingFound;
        }
    }
    if (json)
        out() << QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Indented));
    return result;
}

QImage DecodeCommand::readImage(const QString& path, QString& why) const
{
    QImageReader reader;
    QBuffer buffer;
    if (path == QLatin1String("-")) {
        QByteArray bytes;
        if (!readInput(bytes)) {
            why = QStringLiteral("standard input cannot be read");
            return {};
        }
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
    } else {
        if (!QFileInfo(path).isFile()) {
            why = QFileInfo::exists(path) ? QStringLiteral("not a file")
                                          : QStringLiteral("no such file");
            return {};
        }
        reader.setFileName(path);
    }
    // Photos are read the way they are seen.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        why = reader.errorString();
    return image;
}

QJsonObject DecodeCommand::describe(const CodeReader::FoundCode& found)
{
    QJsonObject entry;
    entry[QStringLiteral("symbology")] = found.symbology;
    entry[QStringLiteral("type")] = typeName(found.type());
    if (found.text) {
        // The content type a scan would store.
        if (const auto code = newCode()) {
            CodeText::fillFromText(*code, *found.text, found.type());
            entry[QStringLiteral("contentType")] = contentTypeName(code->contentType());
            forget(code);
        }
        entry[QStringLiteral("text")] = *found.text;
    } else {
        entry[QStringLiteral("contentType")] = QJsonValue::Null;
        entry[QStringLiteral("text")] = QJsonValue::Null;
    }
    QJsonArray corners;
    for (const QPoint& corner : found.corners)
        corners.append(QJsonArray{corner.x(), corner.y()});
    entry[QStringLiteral("corners")] = corners;
    return entry;
}
