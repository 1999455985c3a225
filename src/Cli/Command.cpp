/*
 * Runs a command from its arguments to its exit status. The caller hands execute the arguments and
 * streams; it parses them with the options the subclass adds, then prints the help, reports a
 * parse error or calls run. While that lasts, m_streams points at the caller's streams, and
 * textArgument, readInput, history and the error reports rely on it, so they work only inside
 * execute. The error helpers return the exit status, ready for run to pass on. Records for
 * describing or drawing a code come from a temporary store opened on first need.
 */
#include "Cli/Command.h"

#include "Extensions/CodeText.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/ManagedObjectContext.h"

#include <QCommandLineParser>
#include <QIODevice>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTextStream>

Command::Command(QString name, QString summary, QString description)
    : m_name(std::move(name))
    , m_summary(std::move(summary))
    , m_description(std::move(description))
{}

Command::~Command() = default;

QString Command::program()
{
    return QStringLiteral("glimmet");
}

int Command::execute(const QStringList& arguments, const CommandStreams& streams)
{
    m_streams = &streams;
    QCommandLineParser parser;
    parser.setApplicationDescription(m_description);
    // Reads -scale as --scale, not as the bundled letters -s -c -a -l -e.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    parser.addOption(help);
    addOptions(parser);
    int status = Success;
    // The parser takes the first entry for the program's name and skips it, so the name is put
    // back in front; without it the first real argument would be lost.
    if (!parser.parse(QStringList{program()} + arguments)) {
        status = usageError(parser.errorText());
    } else if (parser.isSet(help)) {
        // Qt's help names the executable's path; name the command instead.
        QString text = parser.helpText();
        // For "Usage: /usr/bin/glimmet [options] TEXT" the match is at 23, so the 16 characters
        // after "Usage: " are replaced by the program and command names. Help of another shape
        // stays as Qt wrote it.
        const qsizetype options = text.indexOf(QLatin1String(" [options]"));
        if (text.startsWith(QLatin1String("Usage: ")) && options > 0)
            text.replace(7, options - 7, program() + QLatin1Char(' ') + m_name);
        out() << text;
    } else {
        status = run(parser);
    }
    out().flush();
    err().flush();
    m_streams = nullptr;
    return status;
}

// For the command "encode" the lines start with "glimmet encode: " and point to "glimmet encode
// --help"; with an empty command both name the program alone.
int Command::usageError(QTextStream& err, const QString& command, const QString& message)
{
    const QString who = command.isEmpty() ? program() : program() + QLatin1Char(' ') + command;
    err << who << ": " << message << '\n';
    err << "Run \"" << who << " --help\" for help.\n";
    err.flush();
    return BadUsage;
}

int Command::usageError(const QString& message) const
{
    return usageError(err(), m_name, message);
}

// Same status as bad usage, but without the hint to the help, as the arguments themselves were
// fine.
int Command::inputError(const QString& message) const
{
    err() << program() << ' ' << m_name << ": " << message << '\n';
    err().flush();
    return BadUsage;
}

// An empty quoted argument counts as one TEXT and gives an empty text. Piped input keeps its line
// end: "abc" from echo arrives as four characters.
bool Command::textArgument(const QCommandLineParser& parser, QString& text, int& status) const
{
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1) {
        status = usageError(positional.isEmpty()
                                ? QStringLiteral("no TEXT given")
                                : QStringLiteral("one TEXT expected, got %1 (quote a text with "
                                                 "spaces)")
                                      .arg(positional.size()));
        return false;
    }
    if (positional.first() != QLatin1String("-")) {
        text = positional.first();
        return true;
    }
    QByteArray bytes;
    if (!readInput(bytes)) {
        status = inputError(QStringLiteral("cannot read standard input"));
        return false;
    }
    text = QString::fromUtf8(bytes);
    return true;
}

// Uses up the stream, so a caller that needs the bytes twice must keep them. Empty input counts as
// read.
bool Command::readInput(QByteArray& bytes) const
{
    QIODevice& input = m_streams->input;
    if (!input.isOpen() && !input.open(QIODevice::ReadOnly))
        return false;
    bytes = input.readAll();
    return true;
}

ManagedObjectContext* Command::history(int& status) const
{
    StoreError error;
    ManagedObjectContext* context = AMCoreData::context(&error);
    // Reading every record up front tells a damaged store before anything is shown or saved.
    if (context)
        context->fetch<Code>({}, &error);
    // Tests the error rather than the pointer: a context can open and still fail to read its
    // records, and both calls report into this one variable.
    if (error.isSet()) {
        err() << program() << ' ' << m_name << ": cannot use the history "
              << AMCoreData::storePath() << ": " << error.description
              << "; the file was left as it is\n";
        err().flush();
        status = StoreFailure;
        return nullptr;
    }
    return context;
}

int Command::storeWriteError(const QString& why) const
{
    err() << program() << ' ' << m_name << ": cannot save to the history "
          << AMCoreData::storePath() << ": " << why << "; nothing was saved\n";
    err().flush();
    return StoreFailure;
}

std::shared_ptr<Code> Command::newCode()
{
    // Testing the context, not the folder, lets a call after a failed attempt start again with a
    // new folder.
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

// Takes a record from newCode out of the temporary store, so that describing many codes does not
// pile them up there. Null is ignored.
void Command::forget(const std::shared_ptr<Code>& code)
{
    if (m_context && code)
        m_context->deleteObject(code);
}

QString Command::typeName(QRCodeType type)
{
    return type == QRCodeType::bar ? QStringLiteral("bar") : QStringLiteral("qr");
}

QString Command::contentTypeName(QRCodeContentType type)
{
    // There is no default case, so a compiler that checks enum switches can point out a content
    // type added later.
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

// A code that was located but not read has no text: it keeps its symbology and corners, with null
// for text and content type. If no temporary record can be made, the contentType key is left out
// instead, and the text is still given.
QJsonObject Command::describeCode(const CodeReader::FoundCode& found)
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
