#include "App/Application.h"

#include "App/AppDelegate.h"
#include "App/CommandLine.h"
#include "Platform/Strings.h"
#include "Views/Gallery.h"

#include <QApplication>
#include <QCoreApplication>
#include <QString>
#include <cstring>

int Application::main(int argc, char* argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("Glimmet"));
    QCoreApplication::setApplicationVersion(QStringLiteral(GLIMMET_VERSION));

    // A command runs headless: no display, no window, no store of the user's.
    if (CommandLine::wantsCommand(argc, argv)) {
        QCoreApplication app(argc, argv);
        Strings::install();
        return CommandLine::run(QCoreApplication::arguments());
    }

    QApplication app(argc, argv);
    Strings::install();
    if (QCoreApplication::arguments().contains(QStringLiteral("--gallery")))
        return Gallery::run();
    AppDelegate delegate;
    if (!delegate.didFinishLaunching())
        return 1;
    delegate.showInitialScreen();
    const int result = app.exec();
    delegate.willTerminate();
    return result;
}
