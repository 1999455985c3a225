/*
 * Reads each file named on the command line, as a document or else as an image, and prints the
 * codes found in it as lines of text or as one JSON array. For each path, documentFormat runs
 * first and settles which reader is used; for "-" it also reads standard input and keeps the
 * bytes, so readImage must come after it. A file that fails is reported and the loop goes on to
 * the next. The exit status gathers the outcome over all files.
 */
#include "Cli/DecodeCommand.h"

#include "Extensions/CodeReader.h"
#include "Extensions/CodeText.h"
#include "Extensions/DocumentReader.h"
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

// The page limit in the description is filled in from DocumentReader::maxPages, so the help
// follows that constant.
DecodeCommand::DecodeCommand()
    : Command(QStringLiteral("decode"),
              QStringLiteral("Print the codes found in images and documents"),
              QStringLiteral("Prints the text of every code found in each image, PDF document "
                             "or SVG drawing, one a line. Of a document, at most the first %1 "
                             "pages are read.")
                  .arg(DocumentReader::maxPages))
    , m_json(QStringLiteral("json"),
             QStringLiteral("Print a JSON array: one object per file with its codes' symbology, "
                            "type, content type, text and corners (and, in a document, the "
                            "page, from 1; its corners are pixels of the page at 300 dpi)."))
{}

void DecodeCommand::addOptions(QCommandLineParser& parser)
{
    parser.addOption(m_json);
    parser.addPositionalArgument(
        QStringLiteral("IMAGE"),
        QStringLiteral("PNG, JPEG or any image Qt reads, a PDF document or an SVG drawing; - for "
                       "standard input."),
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
        bool decoded = false;
        QJsonArray entries;
        // A code located but not read is listed under --json with a null text, yet does not count
        // as decoded, so a file with no other code still gives NothingFound. Page 0 stands for an
        // image and leaves the page key out.
        const auto printCode = [&](const CodeReader::FoundCode& found, int page) {
            decoded = decoded || found.text.has_value();
            if (json) {
                QJsonObject entry = describeCode(found);
                if (page > 0)
                    entry[QStringLiteral("page")] = page;
                entries.append(entry);
            } else if (found.text) {
                out() << *found.text << '\n';
            }
        };

        QByteArray input;
        const DocumentReader::Format format = documentFormat(path, input);
        if (format != DocumentReader::Format::None) {
            // Standard input cannot be opened by path, so its kept bytes are passed with the
            // format already found.
            const DocumentReader::Result document = path == QLatin1String("-")
                                                        ? DocumentReader::read(input, format)
                                                        : DocumentReader::read(path);
            if (!document.ok()) {
                inputError(
                    QStringLiteral("cannot read document '%1': %2").arg(path, document.error));
                result = BadUsage;
                continue;
            }
            // Notes go to the error stream, so the output holds nothing but results.
            for (const QString& note : document.notes)
                err() << program() << " decode: '" << path << "': " << note << '\n';
            for (const DocumentReader::Page& page : document.pages) {
                for (const auto& found : page.codes)
                    printCode(found, page.number);
            }
        } else {
            QString why;
            const QImage image = readImage(path, input, why);
            if (image.isNull()) {
                // Filling both places in one arg call keeps a "%2" inside a file name from being
                // taken for a placeholder.
                inputError(QStringLiteral("cannot read image '%1': %2").arg(path, why));
                result = BadUsage;
                continue;
            }
            for (const auto& found : CodeReader::read(image))
                printCode(found, 0);
        }
        // Reached only by files that could be read; one that failed has no entry in the array.
        if (json)
            report.append(
                QJsonObject{{QStringLiteral("file"), path}, {QStringLiteral("codes"), entries}});
        if (!decoded) {
            err() << program() << " decode: no code found in '" << path << "'\n";
            // BadUsage outranks NothingFound: an unreadable file followed by one without codes
            // stays at 2, and the other order goes from 1 to 2.
            if (result == Success)
                result = NothingFound;
        }
    }
    // Printed once after the loop, so the output is a single JSON document, an empty array if no
    // file could be read.
    if (json)
        out() << QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Indented));
    return result;
}

DocumentReader::Format DecodeCommand::documentFormat(const QString& path, QByteArray& input) const
{
    if (path != QLatin1String("-"))
        return DocumentReader::format(path);
    // Standard input can be read just once, so "decode - -" takes the second answer from the kept
    // bytes.
    if (!m_inputRead) {
        m_inputRead = true;
        m_inputOk = readInput(m_input);
    }
    input = m_input;
    // The start of the input is enough to tell the format. After a failed read, None sends the
    // caller on to readImage, which reports the failure.
    return m_inputOk ? DocumentReader::format(input.left(8192)) : DocumentReader::Format::None;
}

QImage DecodeCommand::readImage(const QString& path, const QByteArray& input, QString& why) const
{
    if (path != QLatin1String("-"))
        return ImageLoader::read(path, &why);
    if (!m_inputOk) {
        why = QStringLiteral("standard input cannot be read");
        return {};
    }
    // QBuffer wants a pointer to a byte array that is not const; the copy shares its data with the
    // input.
    QByteArray bytes = input;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return ImageLoader::read(&buffer, &why);
}
