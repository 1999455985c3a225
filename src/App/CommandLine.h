#pragma once

#include <QStringList>

class QIODevice;
class QTextStream;

// Glimmet's commands, run headless: "decode" prints the codes found in images, "encode"
// writes a code's image, "inspect" shows what a scan of a text would store. Results go to
// the output, messages to the error stream. Records live in a temporary store of their own:
// a command never touches the user's codes.
class CommandLine
{
public:
    enum ExitCode
    {
        Success = 0,
        NothingFound = 1, // decode: some image held no code that could be read
        BadUsage = 2,     // bad arguments, unreadable input, unwritable output
    };

    // Whether the process arguments ask for a command (or for help or the version) rather
    // than the application's window: a first argument that is not a toolkit option.
    static bool wantsCommand(int argc, char* argv[]);

    // Runs the command in `arguments` (program name first). `input` is standard input for a
    // TEXT or IMAGE given as "-". Needs a QCoreApplication.
    static int run(const QStringList& arguments, QTextStream& out, QTextStream& err,
                   QIODevice& input);
    // The same on the process's standard streams.
    static int run(const QStringList& arguments);
};
