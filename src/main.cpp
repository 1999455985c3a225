#include "App/Application.h"
#include "Cli/CommandLine.h"
#include "Gallery/Gallery.h"

#include <QCoreApplication>

// A command runs headless (glimmet_cli: no display needed); --gallery opens the developer's
// gallery of the kit (glimmet_gallery); anything else starts the interface.
int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("Glimmet"));
    QCoreApplication::setApplicationVersion(QStringLiteral(GLIMMET_VERSION));
    if (CommandLine::wantsCommand(argc, argv))
        return CommandLine::main(argc, argv);
    if (Gallery::wanted(argc, argv))
        return Gallery::main(argc, argv);
    return Application::main(argc, argv);
}
