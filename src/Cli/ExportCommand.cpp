/*
 * Writes the saved codes to one JSON file, checking the argument before it opens the history.
 */
#include "Cli/ExportCommand.h"

#include "Managers/CodeArchive.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"

#include <QCommandLineParser>
#include <QSaveFile>

ExportCommand::ExportCommand()
    : Command(QStringLiteral("export"), QStringLiteral("Write the history to a JSON file"),
              QStringLiteral("Writes every saved code, with its place and colors, to FILE."))
{}

void ExportCommand::addOptions(QCommandLineParser& parser)
{
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The JSON file to write."));
}

int ExportCommand::run(const QCommandLineParser& parser)
{
    // The parser accepts any number of positional arguments, so none or several are refused here.
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1)
        return usageError(QStringLiteral("give one FILE"));
    int status = Success;
    // A null context comes with the exit status already set.
    ManagedObjectContext* context = history(status);
    if (!context)
        return status;
    const QByteArray json = CodeArchive::toJsonArray(AMCoreData::fetch<Code>(context));
    // Written aside and renamed over FILE: a failed export leaves no half file.
    QSaveFile file(files.first());
    // The order matters: commit runs only after a full write. If opening or writing fails, the
    // file object discards its temporary file and an existing FILE stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
        return inputError(
            QStringLiteral("cannot write %1: %2").arg(files.first(), file.errorString()));
    return Success;
}
