/*
 * Decides whether the process runs headless and, if so, carries out the command its first argument
 * names. wantsCommand looks at the raw arguments; main then sets up a QCoreApplication and calls
 * run, which wraps the standard streams and passes on to the run that takes streams. That one
 * answers help and version itself and otherwise looks for a command whose name matches. The
 * command objects are built anew for each run, so nothing they remember carries over to the next.
 */
#include "Cli/CommandLine.h"

#include "Cli/AddCommand.h"
#include "Cli/DecodeCommand.h"
#include "Cli/EncodeCommand.h"
#include "Cli/ExportCommand.h"
#include "Cli/HistoryCommand.h"
#include "Cli/ImportCommand.h"
#include "Cli/InspectCommand.h"
#include "Cli/ScanCommand.h"
#include "Cli/WifiConnectCommand.h"
#include "Platform/Strings.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The order here is the order of the list in the overall help. A command missing from this list
// cannot be run.
std::vector<std::unique_ptr<Command>> allCommands()
{
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(std::make_unique<DecodeCommand>());
    commands.push_back(std::make_unique<EncodeCommand>());
    commands.push_back(std::make_unique<InspectCommand>());
    commands.push_back(std::make_unique<ScanCommand>());
    commands.push_back(std::make_unique<HistoryCommand>());
    commands.push_back(std::make_unique<AddCommand>());
    commands.push_back(std::make_unique<ExportCommand>());
    commands.push_back(std::make_unique<ImportCommand>());
    commands.push_back(std::make_unique<WifiConnectCommand>());
    return commands;
}

// Names are padded to 14 columns, so "decode" gets eight spaces after it. A longer name is not
// cut, and its summary would follow with no gap.
QString overallHelp(const std::vector<std::unique_ptr<Command>>& commands)
{
    QString list;
    for (const auto& command : commands)
        list += QStringLiteral("  ") + command->name().leftJustified(14) + command->summary() +
                QLatin1Char('\n');
    return QStringLiteral(
               "Usage: glimmet [COMMAND [OPTIONS] ARGUMENTS]\n"
               "Glimmet reads and makes QR codes and barcodes. Without a command it opens its "
               "window.\n"
               "\n"
               "Commands:\n") +
           list +
           QStringLiteral(
               "\n"
               "Options:\n"
               "  -h, --help     Show this help\n"
               "  -v, --version  Show the version\n"
               "\n"
               "Run \"glimmet COMMAND --help\" for a command's options. A TEXT (or IMAGE) given "
               "as\n"
               "\"-\" is read from standard input. Exit status: 0 done, 1 an image held no "
               "readable\n"
               "code, 2 bad usage, input that cannot be read or written, or a history that "
               "cannot\nbe opened, read or saved.\n");
}

} // namespace

// Works on plain C strings, so it can be asked before any Qt application object exists. "decode"
// and "help" give true, "-platform" and no argument give false. An empty first argument also gives
// true, and run then reports it as an unknown command.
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

int CommandLine::main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Strings::install();
    return run(QCoreApplication::arguments());
}

int CommandLine::run(const QStringList& arguments, QTextStream& out, QTextStream& err,
                     QIODevice& input)
{
    if (arguments.size() < 2)
        return Command::usageError(err, {}, QStringLiteral("no command given"));
    const QString name = arguments.at(1);
    const auto commands = allCommands();
    // Looked for in first place only: "glimmet decode --help" goes on to the command's own parser.
    if (name == QLatin1String("--help") || name == QLatin1String("-h") ||
        name == QLatin1String("help")) {
        out << overallHelp(commands);
        out.flush();
        return Command::Success;
    }
    if (name == QLatin1String("--version") || name == QLatin1String("-v")) {
        out << Command::program() << ' ' << QCoreApplication::applicationVersion() << '\n';
        out.flush();
        return Command::Success;
    }
    for (const auto& command : commands) {
        // mid(2) drops the program and command names, so "glimmet encode hi" hands over just "hi".
        // The temporary CommandStreams lives until execute returns, which is as long as the
        // command keeps its pointer to it.
        if (command->name() == name)
            return command->execute(arguments.mid(2), CommandStreams{out, err, input});
    }
    return Command::usageError(err, {}, QStringLiteral("unknown command '%1'").arg(name));
}

// The files are declared before the text streams, so the streams go first and never outlive the
// device they write to. A QFile opened on a C stream this way leaves that stream open when it is
// destroyed.
int CommandLine::run(const QStringList& arguments)
{
    QFile output, errors, input;
    output.open(stdout, QIODevice::WriteOnly);
    errors.open(stderr, QIODevice::WriteOnly);
    input.open(stdin, QIODevice::ReadOnly);
    QTextStream out(&output), err(&errors);
    const int status = run(arguments, out, err, input);
    out.flush();
    err.flush();
    return status;
}
