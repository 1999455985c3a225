#pragma once

#include "Extensions/CodeReader.h"
#include "Model/QRCodeContentType.h"
#include "Model/QRCodeType.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>

class Code;
class ManagedObjectContext;
class QCommandLineParser;
class QIODevice;
class QTemporaryDir;
class QTextStream;

// The streams a command talks through: results to `out`, messages to `err`, and `input` for
// a TEXT or IMAGE given as "-".
struct CommandStreams
{
    QTextStream& out;
    QTextStream& err;
    QIODevice& input;
};

// One command of the command line ("glimmet NAME [OPTIONS] ARGUMENTS"). A command declares
// its options and arguments, and runs once they parsed. The base gives every command the
// same help, the same messages for bad usage and unreadable input, and records in a
// temporary store of its own: a command never touches the user's codes.
class Command
{
public:
    enum ExitCode
    {
        Success = 0,
        NothingFound = 1, // decode: some image held no code that could be read
        BadUsage = 2,     // bad arguments, unreadable input, unwritable output
        StoreFailure = 2, // the history cannot be opened, read or written
    };

    virtual ~Command();
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    QString name() const { return m_name; }
    // One line for the list of commands in the overall help.
    QString summary() const { return m_summary; }

    // Runs the command on its arguments (those after its name).
    int execute(const QStringList& arguments, const CommandStreams& streams);

    static QString program();
    // Prints the message and a hint to the command's help, for bad usage. `command` empty
    // for the program itself.
    static int usageError(QTextStream& err, const QString& command, const QString& message);

protected:
    Command(QString name, QString summary, QString description);

    // Adds the command's options and positional arguments (help is added for every command).
    virtual void addOptions(QCommandLineParser& parser) = 0;
    // Runs once the arguments parsed and no help was asked for.
    virtual int run(const QCommandLineParser& parser) = 0;

    QTextStream& out() const { return m_streams->out; }
    QTextStream& err() const { return m_streams->err; }

    int usageError(const QString& message) const;
    // For input that cannot be read and output that cannot be written.
    int inputError(const QString& message) const;

    // The one TEXT argument, "-" for standard input read whole and unchanged. Gives false
    // with `status` set when the command must stop.
    bool textArgument(const QCommandLineParser& parser, QString& text, int& status) const;
    // Standard input, whole. Gives false when it cannot be read.
    bool readInput(QByteArray& bytes) const;

    // The user's history, every record read, for the commands that work on it. Null, with
    // the failure reported and `status` set, when the store cannot be opened or read; the
    // file is left as it is.
    ManagedObjectContext* history(int& status) const;
    // Reports a store that could not be written, naming its file.
    int storeWriteError(const QString& why) const;

    // A new record in the command's own store, deleted with the command. Null when no
    // temporary store can be made.
    std::shared_ptr<Code> newCode();
    void forget(const std::shared_ptr<Code>& code);

    // One found code as `decode --json` prints it: symbology, type, the content type a scan
    // would store, text and corners.
    QJsonObject describeCode(const CodeReader::FoundCode& found);

    // The names the output gives a code's type and content type.
    static QString typeName(QRCodeType type);
    static QString contentTypeName(QRCodeContentType type);

private:
    const QString m_name;
    const QString m_summary;
    const QString m_description;
    const CommandStreams* m_streams = nullptr;
    // The context closes before its folder goes.
    std::unique_ptr<QTemporaryDir> m_directory;
    std::unique_ptr<ManagedObjectContext> m_context;
};
