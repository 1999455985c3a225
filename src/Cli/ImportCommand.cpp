/*
 * Adds the codes of a JSON file to the history and reports how many were new. The file is read
 * whole before the history is opened, so an unreadable file ends the command without touching the
 * store. CodeArchive does the parsing, comparing and saving; the code here turns its result into
 * messages and an exit status.
 */
#include "Cli/ImportCommand.h"

#include "Managers/CodeArchive.h"
#include "Model/AMCoreData.h"

#include <QCommandLineParser>
#include <QFile>
#include <QTextStream>

ImportCommand::ImportCommand()
    : Command(QStringLiteral("import"), QStringLiteral("Add the codes of a JSON file"),
              QStringLiteral("Adds the codes of an exported FILE that the history does not hold "
                             "yet; a code is the same when its kind, text and time are. A file "
                             "with any invalid code changes nothing. Exit status 2: the history "
                             "could not be opened, read or written."))
{}

void ImportCommand::addOptions(QCommandLineParser& parser)
{
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("An exported JSON file."));
}

int ImportCommand::run(const QCommandLineParser& parser)
{
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1)
        return usageError(QStringLiteral("give one FILE"));
    QFile file(files.first());
    if (!file.open(QIODevice::ReadOnly))
        return inputError(
            QStringLiteral("cannot read %1: %2").arg(files.first(), file.errorString()));
    const QByteArray json = file.readAll();
    int status = Success;
    ManagedObjectContext* context = history(status);
    if (!context)
        return status;
    const CodeArchive::ImportResult result = CodeArchive::importJson(context, json);
    if (!result.ok) {
        // ImportResult has one error text for both a bad file and a failed save, so the prefix
        // tells them apart. With "the store could not be written: disk full", storeWriteError()
        // gets "disk full". The prefix must stay equal to the one CodeArchive puts there, or a
        // failed save would be reported as a fault of the file.
        const QLatin1String storeFailed("the store could not be written: ");
        if (result.error.startsWith(storeFailed))
            return storeWriteError(result.error.mid(storeFailed.size()));
        err() << program() << ' ' << name() << ": " << files.first() << ": " << result.error
              << "; nothing was imported\n";
        return BadUsage;
    }
    out() << QStringLiteral("%1 added, %2 already there\n").arg(result.added).arg(result.skipped);
    return Success;
}
