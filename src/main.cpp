#include "App/Application.h"
#include "Cli/CommandLine.h"

#include <QCoreApplication>

// A command runs headless (no display needed, glimmet_cli only); no command starts the
// interface.
int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("Glimmet"));
    QCoreApplication::setApplicationVersion(QStringLiteral(GLIMMET_VERSION));
    if (!Application::opensImage(argc, argv) && CommandLine::wantsCommand(argc, argv))
        return CommandLine::main(argc, argv);
    return Application::main(argc, argv);
}
