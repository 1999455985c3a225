#include "Cli/DecodeCommand.h"

#include "Extensions/CodeReader.h"
#include "Extensions/CodeText.h"
#include "Extensions/ImageLoader.h"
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
                entries.append(describeCode(found));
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
    if (path != QLatin1String("-"))
        return ImageLoader::read(path, &why);
    QByteArray bytes;
    if (!readInput(bytes)) {
        why = QStringLiteral("standard input cannot be read");
        return {};
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return ImageLoader::read(&buffer, &why);
}
