#pragma once

#include <QStringList>

class QIODevice;
class QTextStream;

// Glimmet's commands, run headless: "decode" prints the codes found in images, "encode"
// writes a code's image, "inspect" shows what a scan of a text would store. Picks the
// command the first argument names and hands it the rest; results go to the output,
// messages to the error stream. Each command is a Command of its own (src/Cli).
class CommandLine
{
public:
    // Whether the process arguments ask for a command (or for help or the version) rather
    // than the application's window: a first argument that is not a toolkit option.
    static bool wantsCommand(int argc, char* argv[]);

    // The process's start for a command: no display, no window, no store of the user's.
    static int main(int argc, char* argv[]);

    // Runs the command in `arguments` (program name first). `input` is standard input for a
    // TEXT or IMAGE given as "-". Needs a QCoreApplication.
    static int run(const QStringList& arguments, QTextStream& out, QTextStream& err,
                   QIODevice& input);
    // The same on the process's standard streams.
    static int run(const QStringList& arguments);
};
