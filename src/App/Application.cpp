#include "App/Application.h"

#include "App/AppDelegate.h"
#include "Platform/Strings.h"
#include "Views/Gallery.h"

#include <QApplication>
#include <QCoreApplication>
#include <QString>

int Application::main(int argc, char* argv[])
{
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
