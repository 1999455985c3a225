/*
 * Runs four commands on the saved codes: list, add, export and import. Each answers a help request
 * first, then checks its arguments, and only then reaches for the store, so a usage error leaves
 * the history alone. Listing filters and sorts through CodeQuery, then prints rows or hands the
 * codes to CodeArchive, which also does the JSON work of export and import. Adding inserts a Code
 * into the context, fills it and saves it. Messages go to the error stream, and the returned
 * number is the exit status.
 */
#include "App/HistoryCommands.h"

#include "Extensions/CodeText.h"
#include "Managers/CodeArchive.h"
#include "Managers/CodeQuery.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"

#include <QDateTime>
#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <QTextStream>
#include <cmath>

namespace {

// The whole list is searched, not just its start, and before any option is parsed. So "--search
// --help" prints the help instead of searching for "--help", and "-h" cannot be given as a text to
// add.
bool wantsHelp(const QStringList& arguments)
{
    return arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"));
}

// Returns the exit status along with printing the message, so that a caller can report and leave
// in one statement.
int usageError(QTextStream& err, const QString& command, const QString& message)
{
    err << "glimmet " << command << ": " << message << '\n'
        << "Run \"glimmet " << command << " --help\" for its options.\n";
    return HistoryCommands::badUsage;
}

// Takes seconds since the epoch, with 0 standing for no time and shown as a dash. The fraction is
// kept by rounding to whole milliseconds: 1.5 becomes 1500. The result is in local time.
QString shortTime(double timestamp)
{
    if (timestamp == 0)
        return QStringLiteral("-");
    return QDateTime::fromMSecsSinceEpoch(std::llround(timestamp * 1000.0))
        .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString payloadName(QRCodeContentType type)
{
    // There is no default label, so a compiler that checks switches can point out an enumerator
    // added later. Strings leave the switch for the return below, which also gives a value outside
    // the enumerators a name.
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

} // namespace

QString HistoryCommands::historyHelp()
{
    return QStringLiteral(
        "Usage: glimmet history [--json|--csv] [--type qr|bar] [--favorites]\n"
        "                       [--sort recent|oldest|type] [--search TEXT]\n"
        "Print the saved codes as the lists show them: of one kind with --type (else both),\n"
        "favourites only with --favorites, in the order chosen in the lists unless --sort\n"
        "says otherwise, and with --search only those whose text holds TEXT (any case).\n"
        "  --json  a JSON array with every field of each code\n"
        "  --csv   CSV (RFC 4180) with every field of each code\n");
}

QString HistoryCommands::addHelp()
{
    return QStringLiteral(
        "Usage: glimmet add [--barcode] [--own] TEXT|-\n"
        "Save a code holding TEXT (\"-\" reads it from standard input) as a scan does, stamped\n"
        "now, and print its display text.\n"
        "  --barcode  a barcode (Code 128) instead of a QR code\n"
        "  --own      a code you created rather than scanned\n");
}

QString HistoryCommands::exportHelp()
{
    return QStringLiteral("Usage: glimmet export FILE.json\n"
                          "Write every saved code, with its place and colours, to FILE.json.\n");
}

QString HistoryCommands::importHelp()
{
    return QStringLiteral(
        "Usage: glimmet import FILE.json\n"
        "Add the codes of an exported file that the history does not hold yet (a code is\n"
        "the same when its kind, text and time are). A file with any invalid code changes\n"
        "nothing.\n");
}

int HistoryCommands::history(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const QString command = QStringLiteral("history");
    if (wantsHelp(arguments)) {
        out << historyHelp();
        return success;
    }
    enum class Format
    {
        Text,
        Json,
        Csv
    } format = Format::Text;
    CodeQuery query;
    // The optionals keep "not given" apart from a value: a missing --sort falls back to the stored
    // order, while an empty --search text still counts as a search.
    std::optional<QRSort> sort;
    std::optional<QString> search;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // Takes the argument after the current one and moves the loop's index onto it, so the loop
        // does not read it again as an option. With "--sort oldest" at 0 and 1 it returns item 1
        // and the loop goes on at 2. At the end of the list it returns nothing and leaves the
        // index alone.
        const auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments.at(++i);
        };
        if (argument == QLatin1String("--json") || argument == QLatin1String("--csv")) {
            const Format wanted = argument == QLatin1String("--json") ? Format::Json : Format::Csv;
            // Giving the same format twice is accepted; only a mix of the two is refused.
            if (format != Format::Text && format != wanted)
                return usageError(err, command,
                                  QStringLiteral("--json and --csv exclude each other"));
            format = wanted;
        } else if (argument == QLatin1String("--favorites")) {
            query.favoritesOnly = true;
        } else if (argument == QLatin1String("--type")) {
            const auto type = value();
            // An empty optional equals neither word, so a missing value reaches the same error as
            // a wrong one. The test of --sort below relies on this too.
            if (type == QLatin1String("qr"))
                query.type = QRCodeType::qr;
            else if (type == QLatin1String("bar"))
                query.type = QRCodeType::bar;
            else
                return usageError(err, command, QStringLiteral("--type takes qr or bar"));
        } else if (argument == QLatin1String("--sort")) {
            const auto order = value();
            if (order == QLatin1String("recent"))
                sort = QRSort::mostRecent;
            else if (order == QLatin1String("oldest"))
                sort = QRSort::mostOldest;
            else if (order == QLatin1String("type"))
                sort = QRSort::type;
            else
                return usageError(err, command,
                                  QStringLiteral("--sort takes recent, oldest or type"));
        } else if (argument == QLatin1String("--search")) {
            // Whatever follows is taken as the text, even if it looks like an option: "--search
            // --json" looks for "--json" and leaves the format unchanged.
            search = value();
            if (!search)
                return usageError(err, command, QStringLiteral("--search takes a text"));
        } else {
            return usageError(err, command, QStringLiteral("unknown argument '%1'").arg(argument));
        }
    }
    // Kind and favourites are filtered by the query itself; the text search then narrows its
    // result.
    CodeQuery::Codes codes =
        query.run(AMCoreData::context(), sort.value_or(CodeQuery::storedOrder()));
    if (search)
        codes = CodeQuery::search(codes, *search);
    switch (format) {
    case Format::Json:
        out << QString::fromUtf8(CodeArchive::toJsonArray(codes));
        break;
    case Format::Csv:
        out << QString::fromUtf8(CodeArchive::toCsv(codes));
        break;
    case Format::Text:
        for (const auto& code : std::as_const(codes)) {
            // A display text can span several lines. Joining them with " / " keeps one row for
            // each code, so "a" and "b" on two lines print as "a / b". JSON and CSV do not go
            // through this step.
            QString text = CodeText::displayText(*code);
            text.replace(QLatin1Char('\n'), QStringLiteral(" / "));
            // "qr " carries a blank to match the width of "bar", and the content names are padded
            // to 6 characters, the length of "string". A code that is no favourite gets a blank
            // where the star would be.
            out << shortTime(code->timestamp()) << "  "
                << (code->type() == QRCodeType::bar ? "bar" : "qr ") << "  "
                << payloadName(code->contentKind()).leftJustified(6) << ' '
                << (code->favorite() ? '*' : ' ') << ' ' << text << '\n';
        }
        break;
    }
    return success;
}

int HistoryCommands::add(const QStringList& arguments, QTextStream& out, QTextStream& err,
                         QIODevice& input)
{
    const QString command = QStringLiteral("add");
    if (wantsHelp(arguments)) {
        out << addHelp();
        return success;
    }
    QRCodeType type = QRCodeType::qr;
    bool own = false;
    std::optional<QString> text;
    // Only a leading "--" marks an option here, so "-" and "-5" are taken as the text. A text that
    // itself starts with "--" has to come through standard input.
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--barcode"))
            type = QRCodeType::bar;
        else if (argument == QLatin1String("--own"))
            own = true;
        else if (argument.startsWith(QLatin1String("--")))
            return usageError(err, command, QStringLiteral("unknown option '%1'").arg(argument));
        else if (text)
            return usageError(err, command, QStringLiteral("give one TEXT only (quote it)"));
        else
            text = argument;
    }
    if (!text)
        return usageError(err, command, QStringLiteral("no TEXT given"));
    // Input is read only after all arguments have been accepted, so a mistyped option fails
    // without waiting for it.
    if (*text == QLatin1String("-")) {
        // At most one line break is cut off below: "A\r\n" loses two characters and becomes "A",
        // while "A\n\n" keeps its first break.
        QString read = QString::fromUtf8(input.readAll());
        // The line break that ends what a shell pipes in is not part of the code.
        if (read.endsWith(QLatin1Char('\n')))
            read.chop(read.endsWith(QLatin1String("\r\n")) ? 2 : 1);
        text = read;
    }
    // Tested after the line break is gone, so input made of a lone line break counts as empty.
    if (text->isEmpty())
        return usageError(err, command, QStringLiteral("the text is empty"));
    // Checked before anything is inserted. The test looks at UTF-16 units: "é" is 233 and is
    // refused, and both halves of a surrogate pair lie above 127 as well.
    if (type == QRCodeType::bar) {
        for (const QChar c : std::as_const(*text)) {
            if (c.unicode() > 127)
                return usageError(err, command,
                                  QStringLiteral("a barcode holds ASCII characters only"));
        }
    }
    ManagedObjectContext* context = AMCoreData::context();
    const auto code = context->insert<Code>();
    CodeText::fillFromText(*code, *text, type);
    code->setIsOwn(own);
    StoreError error;
    // When saving fails, the new code is deleted from the context again, so that it does not
    // linger there as if it had been stored.
    if (!context->save(&error)) {
        context->deleteObject(code);
        err << "glimmet add: the store could not be written: " << error.description << '\n';
        return storeFailure;
    }
    out << CodeText::displayText(*code) << '\n';
    return success;
}

// Writes to `out` only for the help; a successful export prints nothing.
int HistoryCommands::exportCodes(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const QString command = QStringLiteral("export");
    if (wantsHelp(arguments)) {
        out << exportHelp();
        return success;
    }
    // Exactly one argument is needed, and a leading "--" is taken for a mistyped option. A file
    // with such a name can still be given as "./--name.json".
    if (arguments.size() != 1 || arguments.first().startsWith(QLatin1String("--")))
        return usageError(err, command, QStringLiteral("give one FILE.json"));
    // Store order: importing the file into an empty store gives the same history.
    const QByteArray json =
        CodeArchive::toJsonArray(AMCoreData::fetch<Code>(AMCoreData::context()));
    // QSaveFile writes to a temporary file and replaces the target only in commit(). If opening,
    // writing the full length or committing fails, a file already there keeps its old content.
    QSaveFile file(arguments.first());
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit()) {
        err << "glimmet export: cannot write " << arguments.first() << ": " << file.errorString()
            << '\n';
        return badUsage;
    }
    return success;
}

int HistoryCommands::importCodes(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const QString command = QStringLiteral("import");
    if (wantsHelp(arguments)) {
        out << importHelp();
        return success;
    }
    if (arguments.size() != 1 || arguments.first().startsWith(QLatin1String("--")))
        return usageError(err, command, QStringLiteral("give one FILE.json"));
    QFile file(arguments.first());
    if (!file.open(QIODevice::ReadOnly)) {
        err << "glimmet import: cannot read " << arguments.first() << ": " << file.errorString()
            << '\n';
        return badUsage;
    }
    const CodeArchive::ImportResult result =
        CodeArchive::importJson(AMCoreData::context(), file.readAll());
    if (!result.ok) {
        err << "glimmet import: " << arguments.first() << ": " << result.error
            << "; nothing was imported\n";
        // The status is chosen by the wording of the message: one that starts with "the store"
        // gives 3, any other gives 2. Rewording those messages in CodeArchive would change the
        // exit status.
        return result.error.startsWith(QLatin1String("the store")) ? storeFailure : badUsage;
    }
    out << QStringLiteral("%1 added, %2 already there\n").arg(result.added).arg(result.skipped);
    return success;
}
