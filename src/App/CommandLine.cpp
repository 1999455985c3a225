/*
 * Runs Glimmet's headless commands: decoding images to text, writing the image of a code, and
 * showing what a scan of a text would store. A check on the raw arguments tells whether a command
 * is wanted; run then hands the arguments and three streams to a Session, which picks the command,
 * and the command parses its own options. Results go to the output stream, messages to the error
 * stream, and the returned number is the exit status. Commands that need a code record share one
 * temporary store, opened on first use and removed with the Session.
 */
#include "App/CommandLine.h"

#include "Extensions/CodeImages.h"
#include "Extensions/CodeText.h"
#include "Extensions/Contact.h"
#include "Model/Code.h"
#include "Model/ManagedObjectContext.h"
#include "Model/Style.h"
#include "Extensions/CodeReader.h"
#include "Platform/HexColor.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstring>
#include <functional>
#include <memory>

namespace {

const QString program = QStringLiteral("glimmet");

// The words run accepts as commands. A new one needs its own branch in run as well, because
// whatever passes this list and matches no branch ends up in inspect; overallHelp spells its list
// out by hand.
const QStringList commands = {QStringLiteral("decode"), QStringLiteral("encode"),
                              QStringLiteral("inspect")};

QString overallHelp()
{
    return QStringLiteral(
        "Usage: glimmet [COMMAND [OPTIONS] ARGUMENTS]\n"
        "Glimmet reads and makes QR codes and barcodes. Without a command it opens its window.\n"
        "\n"
        "Commands:\n"
        "  decode   Print the codes found in images\n"
        "  encode   Write the image of a code holding a text\n"
        "  inspect  Show what a scan of a text would store\n"
        "\n"
        "Options:\n"
        "  -h, --help     Show this help\n"
        "  -v, --version  Show the version\n"
        "\n"
        "Run \"glimmet COMMAND --help\" for a command's options. A TEXT (or IMAGE) given as\n"
        "\"-\" is read from standard input. Exit status: 0 done, 1 an image held no readable\n"
        "code, 2 bad usage or input that cannot be read or written.\n");
}

// These words are part of the printed output, in JSON and plain form alike, so changing them
// changes what a script reading it sees.
QString typeName(QRCodeType type)
{
    return type == QRCodeType::bar ? QStringLiteral("bar") : QStringLiteral("qr");
}

QString contentTypeName(QRCodeContentType type)
{
    // With no default case, a compiler that checks enum switches can point out a content type
    // added later; until it gets a case here, it would be printed as "string".
    switch (type) {
    case QRCodeContentType::url:
        return QStringLiteral("url");
    case QRCodeContentType::vcard:
        return QStringLiteral("vcard");
    case QRCodeContentType::string:
        break;
    }
    return QStringLiteral("string");
}

// Whether the text is a colour the hex colour reader reads (it answers any other text with
// the fallback it is given).
bool isColourText(const QString& text)
{
    // Two different fallbacks tell a failed read from a real colour. "nonsense" comes back red,
    // then blue, so the two differ and the answer is false. "#F00" comes back red both times and
    // passes, where a single comparison with the fallback red would have refused it.
    return HexColor::read(text, Qt::red) == HexColor::read(text, Qt::blue);
}

// Holds the state of one command run. The streams are references, so the caller has to keep them
// alive for as long as the Session.
class Session
{
public:
    Session(QTextStream& out, QTextStream& err, QIODevice& input)
        : m_out(out)
        , m_err(err)
        , m_input(input)
    {}

    int run(const QStringList& arguments)
    {
        // The first argument is the program's own name, so a command is there only from two
        // entries on. For "glimmet encode -o a.png Hi" the command is "encode" and the rest is
        // "-o", "a.png", "Hi".
        if (arguments.size() < 2)
            return usageError(QStringLiteral("no command given"));
        const QString command = arguments.at(1);
        const QStringList rest = arguments.mid(2);
        if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
            command == QLatin1String("help")) {
            m_out << overallHelp();
            return CommandLine::Success;
        }
        if (command == QLatin1String("--version") || command == QLatin1String("-v")) {
            m_out << program << ' ' << QCoreApplication::applicationVersion() << '\n';
            return CommandLine::Success;
        }
        // Checked before m_command is set, so that the message starts with "glimmet:" and its hint
        // points to the overall help, not to the help of a command that does not exist.
        if (!commands.contains(command))
            return usageError(QStringLiteral("unknown command '%1'").arg(command));
        m_command = command;
        if (command == QLatin1String("decode"))
            return decode(rest);
        if (command == QLatin1String("encode"))
            return encode(rest);
        // Only inspect is left here, since the list check above has turned away every other word.
        return inspect(rest);
    }

private:
    // Prints the message and a hint, for bad usage and unreadable input alike.
    int usageError(const QString& message)
    {
        // Before a command is chosen the prefix is "glimmet"; afterwards it is, say, "glimmet
        // encode", and the hint then reads: Run "glimmet encode --help" for help.
        const QString who = m_command.isEmpty() ? program : program + QLatin1Char(' ') + m_command;
        m_err << who << ": " << message << '\n';
        m_err << "Run \"" << who << " --help\" for help.\n";
        m_err.flush();
        return CommandLine::BadUsage;
    }

    // For input or output that fails although the arguments were well formed, so there is no hint
    // about the help. It shares its status with usageError. Most callers return the result at
    // once; decode drops it and goes on to the next image.
    int inputError(const QString& message)
    {
        m_err << program << ' ' << m_command << ": " << message << '\n';
        m_err.flush();
        return CommandLine::BadUsage;
    }

    // Parses the command's arguments. Gives false with `status` set when the command must
    // stop here: help shown (0) or bad usage (2).
    bool parse(QCommandLineParser& parser, const QStringList& arguments, const QString& summary,
               int& status)
    {
        // The command must have added its own options and positional arguments before it calls
        // parse, because both the parsing and the help text are built from them.
        parser.setApplicationDescription(summary);
        // A single dash followed by several letters is one long option, so -json means --json and
        // is not split into the short options j, s, o and n.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                      QStringLiteral("Show this help."));
        parser.addOption(help);
        // QCommandLineParser skips the first entry as the program's name. The name was cut off
        // along with the command in run, so one is put back; without it the first real argument
        // would be lost.
        if (!parser.parse(QStringList{program} + arguments)) {
            status = usageError(parser.errorText());
            return false;
        }
        // Looked at after a successful parse but before the command checks its own arguments:
        // "encode --help" works with no TEXT or output file, while an unknown option beside --help
        // is still bad usage.
        if (parser.isSet(help)) {
            // Qt's help names the executable's path; name the command instead.
            QString text = parser.helpText();
            // Replaces what lies between "Usage: " (7 characters) and " [options]". "Usage:
            // /usr/bin/glimmet [options] IMAGE..." becomes "Usage: glimmet decode [options]
            // IMAGE...". If the help is worded otherwise, as in a translation, neither mark is
            // found and it is shown as it came.
            const qsizetype options = text.indexOf(QLatin1String(" [options]"));
            if (text.startsWith(QLatin1String("Usage: ")) && options > 0)
                text.replace(7, options - 7, program + QLatin1Char(' ') + m_command);
            m_out << text;
            status = CommandLine::Success;
            return false;
        }
        return true;
    }

    // The text argument: one, "-" for standard input read whole and unchanged.
    bool textArgument(const QCommandLineParser& parser, QString& text, int& status)
    {
        // Works like parse: on false, `status` is set, the message is already printed, and the
        // caller only has to return. A text that itself starts with a dash must come after "--",
        // or the parser takes it for an option; a lone "-" counts as an argument.
        const QStringList positional = parser.positionalArguments();
        if (positional.size() != 1) {
            status = usageError(positional.isEmpty()
                                    ? QStringLiteral("no TEXT given")
                                    : QStringLiteral("one TEXT expected, got %1 (quote a text "
                                                     "with spaces)")
                                          .arg(positional.size()));
            return false;
        }
        if (positional.first() == QLatin1String("-")) {
            // The input may come already open, as it does from the overload of run that uses the
            // process's streams, so it is opened only when it is not.
            if (!m_input.isOpen() && !m_input.open(QIODevice::ReadOnly)) {
                status = inputError(QStringLiteral("cannot read standard input"));
                return false;
            }
            // A final newline stays part of the text: "hi" piped in from echo gives three
            // characters. Bytes that are not valid UTF-8 turn into replacement characters.
            text = QString::fromUtf8(m_input.readAll());
        } else {
            text = positional.first();
        }
        return true;
    }

    // A record in a store of the command's own, deleted with it.
    std::shared_ptr<Code> newCode()
    {
        // The store is made on the first call and kept for the later ones, so decode without
        // --json never creates one. If either step fails the result is null and m_context stays
        // empty, so the next call tries again with a new folder. Callers must check for null:
        // encode and inspect stop with an error, describe leaves one key out.
        if (!m_context) {
            m_directory = std::make_unique<QTemporaryDir>();
            if (!m_directory->isValid())
                return nullptr;
            StoreError error;
            m_context = ManagedObjectContext::open(
                m_directory->filePath(QStringLiteral("Glimmet.sqlite")), &error);
            if (!m_context)
                return nullptr;
        }
        return m_context->insert<Code>();
    }

    // Takes a record out once its values have been read, so that a decode of many images does not
    // pile them up in the store. A null record is ignored.
    void forget(const std::shared_ptr<Code>& code)
    {
        if (m_context && code)
            m_context->deleteObject(code);
    }

    // decode [--json] IMAGE...
    int decode(const QStringList& arguments)
    {
        QCommandLineParser parser;
        const QCommandLineOption json(QStringLiteral("json"),
                                      QStringLiteral("Print a JSON array: one object per image "
                                                     "with its codes' symbology, type, content "
                                                     "type, text and corners."));
        parser.addOption(json);
        parser.addPositionalArgument(QStringLiteral("IMAGE"),
                                     QStringLiteral("PNG, JPEG or any image Qt reads; - for "
                                                    "standard input."),
                                     QStringLiteral("IMAGE..."));
        int status = 0;
        if (!parse(parser, arguments,
                   QStringLiteral("Prints the text of every code found in each image, one a "
                                  "line."),
                   status))
            return status;
        const QStringList images = parser.positionalArguments();
        if (images.isEmpty())
            return usageError(QStringLiteral("no IMAGE given"));

        // The worst outcome wins, whatever the order of the images. With one image holding no
        // code, then a missing file, then a good image, the status goes from Success to
        // NothingFound to BadUsage and stays there; NothingFound is set only over Success, so it
        // cannot hide an unreadable file.
        int result = CommandLine::Success;
        QJsonArray report;
        for (const QString& path : images) {
            QString why;
            const QImage image = readImage(path, why);
            if (image.isNull()) {
                // The returned status is left unused, since the remaining images are still to be
                // read. An unreadable image gets no object in the JSON report, unlike one without
                // codes, which appears with an empty list.
                inputError(QStringLiteral("cannot read image '%1': %2").arg(path, why));
                result = CommandLine::BadUsage;
                continue;
            }
            const auto codes = CodeReader::read(image);
            // True once a code with text turns up. A code that was located but not read has no
            // text: JSON lists it with nulls, plain output passes over it, and if the image has
            // nothing better it counts as holding no code.
            bool decoded = false;
            QJsonArray entries;
            for (const auto& found : codes) {
                decoded = decoded || found.text.has_value();
                if (parser.isSet(json)) {
                    entries.append(describe(found));
                } else if (found.text) {
                    m_out << *found.text << '\n';
                }
            }
            if (parser.isSet(json))
                report.append(QJsonObject{{QStringLiteral("file"), path},
                                          {QStringLiteral("codes"), entries}});
            if (!decoded) {
                m_err << program << " decode: no code found in '" << path << "'\n";
                if (result == CommandLine::Success)
                    result = CommandLine::NothingFound;
            }
        }
        // Written once, after the loop, so that the output is a single JSON document; it is an
        // empty array when no image could be read.
        if (parser.isSet(json))
            m_out << QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Indented));
        m_out.flush();
        m_err.flush();
        return result;
    }

    // Gives a null image on failure, with the reason in `why` for the caller's message.
    QImage readImage(const QString& path, QString& why)
    {
        QImageReader reader;
        QBuffer buffer;
        if (path == QLatin1String("-")) {
            if (!m_input.isOpen() && !m_input.open(QIODevice::ReadOnly)) {
                why = QStringLiteral("standard input cannot be read");
                return {};
            }
            // The whole input is copied into memory, which gives the reader a device it can seek
            // in; a pipe is not one. The input is used up by this, so a second "-" in the same
            // command finds only what is left, normally nothing. The reader does not own the
            // buffer, which therefore has to last until the read below.
            buffer.setData(m_input.readAll());
            buffer.open(QIODevice::ReadOnly);
            reader.setDevice(&buffer);
        } else {
            // Tested here so that a folder and a missing path each get a plain reason of their
            // own, ahead of the reader's more general message.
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

    // One found code as a scan would store it.
    QJsonObject describe(const CodeReader::FoundCode& found)
    {
        // The content type is not known to the code reader: it comes from filling a throwaway
        // record by the same call inspect uses. Should the store fail to open, the "contentType"
        // key is missing; for a code without text it is present and null. Corners are [x, y] pairs
        // in the order the reader gave them, measured in the image after its orientation was
        // applied.
        QJsonObject entry;
        entry[QStringLiteral("symbology")] = found.symbology;
        entry[QStringLiteral("type")] = typeName(found.type());
        if (found.text) {
            const auto code = newCode();
            if (code) {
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

    // encode [--barcode] [--share] [--foreground COLOR] [--background COLOR] -o OUT TEXT
    int encode(const QStringList& arguments)
    {
        QCommandLineParser parser;
        const QCommandLineOption barcode(QStringLiteral("barcode"),
                                         QStringLiteral("A Code 128 barcode instead of a QR "
                                                        "code."));
        const QCommandLineOption share(QStringLiteral("share"),
                                       QStringLiteral("The share image: the code on its "
                                                      "background, 512 x 512 points (512 x 256 "
                                                      "for a barcode), rounded corners."));
        const QCommandLineOption foreground(QStringLiteral("foreground"),
                                            QStringLiteral("Colour of the code, #RGB, #RRGGBB or "
                                                           "#RRGGBBAA (default #000000)."),
                                            QStringLiteral("COLOR"));
        const QCommandLineOption background(QStringLiteral("background"),
                                            QStringLiteral("Colour behind the code (default "
                                                           "#FFFFFF). Without --share the code "
                                                           "image has a transparent ground "
                                                           "unless this is given."),
                                            QStringLiteral("COLOR"));
        const QCommandLineOption scale(QStringLiteral("scale"),
                                       QStringLiteral("Pixels a point of the share image "
                                                      "(default 2)."),
                                       QStringLiteral("FACTOR"), QStringLiteral("2"));
        const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                        QStringLiteral("The image file to write (PNG, or the "
                                                       "format its name ends in)."),
                                        QStringLiteral("OUT"));
        parser.addOptions({barcode, share, foreground, background, scale, output});
        parser.addPositionalArgument(QStringLiteral("TEXT"),
                                     QStringLiteral("The code's text; - for standard input."));
        int status = 0;
        if (!parse(parser, arguments, QStringLiteral("Writes the image of a code holding TEXT."),
                   status))
            return status;
        QString text;
        if (!textArgument(parser, text, status))
            return status;
        const QString out = parser.value(output);
        if (out.isEmpty())
            return usageError(QStringLiteral("no output file given (-o OUT.png)"));
        // Colours are tested only when given, before a store is made or a file touched. This is
        // needed because HexColor::read does not fail on a bad text but answers with a fallback,
        // which would quietly be drawn.
        for (const QCommandLineOption* colour : {&foreground, &background}) {
            if (parser.isSet(*colour) && !isColourText(parser.value(*colour)))
                return usageError(QStringLiteral("'%1' is not a colour: use #RGB, #RRGGBB or "
                                                 "#RRGGBBAA")
                                      .arg(parser.value(*colour)));
        }
        bool scaleOk = false;
        const qreal factor = parser.value(scale).toDouble(&scaleOk);
        // The limits themselves are accepted: 0.25 and 8 pass, 0.2 and 9 do not. The value is
        // tested even without --share, although only the share image uses it. By the measures in
        // the help, the default 2 makes a QR share image 1024 pixels wide.
        if (!scaleOk || factor < 0.25 || factor > 8)
            return usageError(
                QStringLiteral("'%1' is not a scale from 0.25 to 8").arg(parser.value(scale)));

        const auto code = newCode();
        if (!code)
            return inputError(QStringLiteral("cannot make a temporary store"));
        const QRCodeType type = parser.isSet(barcode) ? QRCodeType::bar : QRCodeType::qr;
        CodeText::fillFromText(*code, text, type);
        code->setIsOwn(true);
        // The given colours must be on the style before anything is drawn. A colour that was not
        // given is left alone, so the style keeps its own.
        const auto style = CodeImages::ensureStyle(*code);
        if (parser.isSet(foreground))
            style->setForeground(parser.value(foreground));
        if (parser.isSet(background))
            style->setBackground(parser.value(background));

        CodeImages::Problem problem = CodeImages::Problem::None;
        // Drawn for --share too, where the image is then replaced: this call is the one that tells
        // whether the text fits a code at all, and `problem` says why not.
        QImage image = CodeImages::codeImage(*code, &problem);
        if (image.isNull())
            return inputError(undrawable(text, type, problem));
        if (parser.isSet(share)) {
            image = CodeImages::shareImage(*code, factor);
        } else if (parser.isSet(background)) {
            // A new QImage has undefined pixels, so it is filled before the code is drawn on it.
            // The format has an alpha channel, which keeps a see-through #RRGGBBAA background as
            // given. The painter is a temporary that ends with its statement, so the drawing is
            // finished before the image is handed on.
            QImage filled(image.size(), QImage::Format_ARGB32_Premultiplied);
            filled.fill(HexColor::read(parser.value(background)));
            QPainter(&filled).drawImage(0, 0, image);
            image = filled;
        }

        QImageWriter writer(out);
        // The writer picks the format from the file name's ending, and with none it would have
        // nothing to go by. "code.jpg" is written as JPEG and "code" as PNG under that very name;
        // an ending Qt has no writer for makes the write fail.
        if (QFileInfo(out).suffix().isEmpty())
            writer.setFormat("png");
        if (!writer.write(image))
            return inputError(
                QStringLiteral("cannot write '%1': %2").arg(out, writer.errorString()));
        return CommandLine::Success;
    }

    // Turns a failed drawing into advice. A non-ASCII text names the first character above 127,
    // such as the "ü" in "Zürich"; other failures are reported as a matter of length. For a QR
    // code the length is given in UTF-8 bytes, the unit of the capacity, so "é" counts as two.
    static QString undrawable(const QString& text, QRCodeType type, CodeImages::Problem problem)
    {
        if (problem == CodeImages::Problem::NotAscii) {
            QString offending;
            for (QChar c : text) {
                if (c.unicode() > 127) {
                    offending = c;
                    break;
                }
            }
            return QStringLiteral("a barcode holds ASCII characters only, and the text has "
                                  "'%1': make a QR code instead (leave out --barcode)")
                .arg(offending);
        }
        if (type == QRCodeType::qr)
            return QStringLiteral("the text is %1 bytes long in UTF-8; a QR code holds at most "
                                  "%2")
                .arg(text.toUtf8().size())
                .arg(CodeImages::qrCapacity);
        return QStringLiteral("the text (%1 characters) is too long to draw as a barcode")
            .arg(text.size());
    }

    // inspect [--barcode] [--json] TEXT
    int inspect(const QStringList& arguments)
    {
        QCommandLineParser parser;
        const QCommandLineOption barcode(QStringLiteral("barcode"),
                                         QStringLiteral("As scanned from a barcode (any "
                                                        "symbology but QR Code)."));
        const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print JSON."));
        parser.addOptions({barcode, json});
        parser.addPositionalArgument(QStringLiteral("TEXT"),
                                     QStringLiteral("The scanned text; - for standard input."));
        int status = 0;
        if (!parse(parser, arguments,
                   QStringLiteral("Shows what a scan of TEXT would store: its type, content "
                                  "type and display text, and for a contact card its first "
                                  "contact."),
                   status))
            return status;
        QString text;
        if (!textArgument(parser, text, status))
            return status;
        const auto code = newCode();
        if (!code)
            return inputError(QStringLiteral("cannot make a temporary store"));
        CodeText::fillFromText(*code, text,
                               parser.isSet(barcode) ? QRCodeType::bar : QRCodeType::qr);

        // Both forms of output are made from this one object, so a field added here shows up in
        // each. For the plain form its key should also go into orderedKeys, or it is printed last.
        QJsonObject result;
        result[QStringLiteral("type")] = typeName(code->type());
        result[QStringLiteral("contentType")] = contentTypeName(code->contentType());
        result[QStringLiteral("displayText")] = CodeText::displayText(*code);
        const auto contact = CodeText::contact(*code);
        // Without a contact the key holds null: JSON prints it so, and printPlain leaves it out.
        result[QStringLiteral("contact")] = contact ? contactJson(*contact) : QJsonValue();
        forget(code);

        if (parser.isSet(json))
            m_out << QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Indented));
        else
            printPlain(result);
        m_out.flush();
        return CommandLine::Success;
    }

    // T is worked out from both parameters, so the callback has to be a std::function of exactly
    // the matching type. A bare lambda would not compile here, which is why contactJson gives its
    // two callbacks their full types.
    template<typename T>
    static QJsonArray entriesJson(const QList<LabeledValue<T>>& entries,
                                  const std::function<QJsonValue(const T&)>& value)
    {
        QJsonArray array;
        for (const auto& entry : entries) {
            QJsonObject object{{QStringLiteral("label"), entry.label},
                               {QStringLiteral("types"), QJsonArray::fromStringList(entry.types)}};
            object[QStringLiteral("value")] = value(entry.value);
            array.append(object);
        }
        return array;
    }

    // Every field is written, empty or not, so the JSON of a contact has the same keys each time;
    // leaving out the empty ones is up to printPlain.
    static QJsonObject contactJson(const Contact& contact)
    {
        const std::function<QJsonValue(const QString&)> plain = [](const QString& text) {
            return QJsonValue(text);
        };
        const std::function<QJsonValue(const PostalAddress&)> address = [](const PostalAddress& a) {
            return QJsonValue(QJsonObject{
                {QStringLiteral("street"), a.street},
                {QStringLiteral("subLocality"), a.subLocality},
                {QStringLiteral("city"), a.city},
                {QStringLiteral("subAdministrativeArea"), a.subAdministrativeArea},
                {QStringLiteral("state"), a.state},
                {QStringLiteral("postalCode"), a.postalCode},
                {QStringLiteral("country"), a.country},
            });
        };
        // Each of these properties is passed on in its parts, with no reading of its value.
        QJsonArray others;
        for (const VCardProperty& property : contact.otherProperties) {
            others.append(QJsonObject{
                {QStringLiteral("group"), property.group},
                {QStringLiteral("name"), property.name},
                {QStringLiteral("parameters"), QJsonArray::fromStringList(property.parameters)},
                {QStringLiteral("value"), property.value},
            });
        }
        return QJsonObject{
            {QStringLiteral("formattedName"), contact.formattedName()},
            {QStringLiteral("namePrefix"), contact.namePrefix},
            {QStringLiteral("givenName"), contact.givenName},
            {QStringLiteral("middleName"), contact.middleName},
            {QStringLiteral("familyName"), contact.familyName},
            {QStringLiteral("nameSuffix"), contact.nameSuffix},
            {QStringLiteral("organizationName"), contact.organizationName},
            {QStringLiteral("organizationalUnits"),
             QJsonArray::fromStringList(contact.organizationalUnits)},
            {QStringLiteral("jobTitle"), contact.jobTitle},
            {QStringLiteral("phoneNumbers"), entriesJson(contact.phoneNumbers, plain)},
            {QStringLiteral("emailAddresses"), entriesJson(contact.emailAddresses, plain)},
            {QStringLiteral("urlAddresses"), entriesJson(contact.urlAddresses, plain)},
            {QStringLiteral("postalAddresses"), entriesJson(contact.postalAddresses, address)},
            {QStringLiteral("note"), contact.note},
            {QStringLiteral("otherProperties"), others},
        };
    }

    // "key: value" lines: nested objects indented below their key, list entries after
    // "- ", lists of words on one line, a value of several lines continued under itself.
    // `lead` starts the entry's first line, `indent` its other lines. Empty values are left
    // out; gives whether anything was printed.
    bool printPlain(const QJsonValue& value, const QString& lead = {}, const QString& indent = {},
                    const QString& key = {})
    {
        const QString label = key.isEmpty() ? QString() : key + QLatin1Char(':');
        if (value.isObject()) {
            const QJsonObject object = value.toObject();
            // An object without a key is a list entry or the whole result. Its first printed line
            // takes `lead` and the others `indent`, so a phone number comes out as "    - value:
            // 555" with "      label: home" below it. An object with a key gets a line of its own,
            // and its members move two spaces in.
            QString childLead = lead, childIndent = indent;
            if (!key.isEmpty()) {
                m_out << lead << label << '\n';
                childLead = childIndent = indent + QStringLiteral("  ");
            }
            bool printed = !key.isEmpty();
            for (const QString& name : orderedKeys(object)) {
                // `printed` turns true only when a member really wrote something, so the dash of a
                // list entry lands on the first member that is not empty, not on one that was
                // skipped.
                if (printPlain(object.value(name), printed ? childIndent : childLead, childIndent,
                               name))
                    printed = true;
            }
            return printed;
        }
        if (value.isArray()) {
            const QJsonArray array = value.toArray();
            if (array.isEmpty())
                return false;
            // A list of strings becomes one line, such as "types: home, voice", by printing the
            // joined text as a single value under the same key. Lists holding anything else take
            // one entry after another.
            const bool words = std::all_of(array.begin(), array.end(),
                                           [](const QJsonValue& item) { return item.isString(); });
            if (words) {
                QStringList list;
                for (const QJsonValue& item : array)
                    list << item.toString();
                return printPlain(list.join(QStringLiteral(", ")), lead, indent, key);
            }
            m_out << lead << label << '\n';
            // Entries are passed without a key. Both prefixes are four characters longer than
            // `indent`, so the lines after the dash line up with the first.
            for (const QJsonValue& item : array)
                printPlain(item, indent + QStringLiteral("  - "), indent + QStringLiteral("    "));
            return true;
        }
        // The display text and an address's seven parts show even when empty.
        static const QStringList always = {QStringLiteral("displayText"),
                                           QStringLiteral("street"),
                                           QStringLiteral("subLocality"),
                                           QStringLiteral("city"),
                                           QStringLiteral("subAdministrativeArea"),
                                           QStringLiteral("state"),
                                           QStringLiteral("postalCode"),
                                           QStringLiteral("country")};
        // Anything that reaches this point is handled as a string. QJsonValue::toString gives an
        // empty text for a number or a boolean, so such a value would have to be turned into a
        // string before it is put in the result. Null is dropped whatever its key.
        if (value.isNull() || (value.toString().isEmpty() && !always.contains(key)))
            return false;
        QStringList lines = value.toString().split(QLatin1Char('\n'));
        const QString gap =
            label.isEmpty() || value.toString().isEmpty() ? QString() : QStringLiteral(" ");
        // Splitting gives at least one part even for an empty text, so there is a first line to
        // take. An empty value gets no gap, which leaves "street:" without a trailing space.
        m_out << lead << label << gap << lines.takeFirst() << '\n';
        // Further lines start where the value did: under "note: first" they are set in by six more
        // spaces, five for the label and one for the gap.
        const QString continuation = indent + QString(label.size() + gap.size(), QLatin1Char(' '));
        for (const QString& line : lines)
            m_out << continuation << line << '\n';
        return true;
    }

    // JSON objects sort their keys; the plain output keeps the order a reader expects.
    static QStringList orderedKeys(const QJsonObject& object)
    {
        // One list serves the objects of every level, so a name used at two levels has the same
        // rank in both. In a labelled entry the value comes first, then its label and types.
        static const QStringList order = {
            QStringLiteral("type"),
            QStringLiteral("contentType"),
            QStringLiteral("displayText"),
            QStringLiteral("contact"),
            QStringLiteral("formattedName"),
            QStringLiteral("namePrefix"),
            QStringLiteral("givenName"),
            QStringLiteral("middleName"),
            QStringLiteral("familyName"),
            QStringLiteral("nameSuffix"),
            QStringLiteral("organizationName"),
            QStringLiteral("organizationalUnits"),
            QStringLiteral("jobTitle"),
            QStringLiteral("phoneNumbers"),
            QStringLiteral("emailAddresses"),
            QStringLiteral("urlAddresses"),
            QStringLiteral("postalAddresses"),
            QStringLiteral("note"),
            QStringLiteral("otherProperties"),
            QStringLiteral("group"),
            QStringLiteral("name"),
            QStringLiteral("parameters"),
            QStringLiteral("value"),
            QStringLiteral("label"),
            QStringLiteral("types"),
            QStringLiteral("street"),
            QStringLiteral("subLocality"),
            QStringLiteral("city"),
            QStringLiteral("subAdministrativeArea"),
            QStringLiteral("state"),
            QStringLiteral("postalCode"),
            QStringLiteral("country"),
        };
        QStringList keys = object.keys();
        // A key missing from the list ranks after all listed ones. QJsonObject::keys comes sorted
        // and the sort is stable, so several such keys stay in alphabetical order at the end.
        std::stable_sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
            const auto rank = [](const QString& k) {
                const qsizetype i = order.indexOf(k);
                return i < 0 ? order.size() : i;
            };
            return rank(a) < rank(b);
        });
        return keys;
    }

    QTextStream& m_out;
    QTextStream& m_err;
    QIODevice& m_input;
    // Empty until run has accepted a command; the error messages depend on that to choose their
    // prefix.
    QString m_command;
    // The context closes before its folder goes.
    std::unique_ptr<QTemporaryDir> m_directory;
    std::unique_ptr<ManagedObjectContext> m_context;
};

} // namespace

// Looks at the first argument only and needs no application object. "decode" and "--help" answer
// true, "-platform offscreen" false, even with a command after it. Any word without a dash answers
// true, an image's path included; Application::opensImage is the test that tells such a path from
// a command.
bool CommandLine::wantsCommand(int argc, char* argv[])
{
    if (argc < 2 || !argv[1])
        return false;
    const char* first = argv[1];
    for (const char* headless : {"--help", "-h", "--version", "-v"}) {
        if (std::strcmp(first, headless) == 0)
            return true;
    }
    // Anything else starting with a dash is an option of the toolkit (-platform, -style…).
    return first[0] != '-';
}

// Each call gets a Session of its own, so nothing carries over between calls, and the temporary
// store is gone when this returns. The arguments start with the program's name, as in argv.
int CommandLine::run(const QStringList& arguments, QTextStream& out, QTextStream& err,
                     QIODevice& input)
{
    return Session(out, err, input).run(arguments);
}

int CommandLine::run(const QStringList& arguments)
{
    // The files are declared before the streams that write to them, so they are destroyed after
    // them.
    QFile output, errors, input;
    output.open(stdout, QIODevice::WriteOnly);
    errors.open(stderr, QIODevice::WriteOnly);
    input.open(stdin, QIODevice::ReadOnly);
    QTextStream out(&output), err(&errors);
    const int status = run(arguments, out, err, input);
    // Needed because help, version and encode return without flushing what they may have written.
    out.flush();
    err.flush();
    return status;
}
