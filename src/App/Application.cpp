#include "App/Application.h"

#include "App/AppDelegate.h"
#include "Platform/Strings.h"

#include <QApplication>

int Application::main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Strings::install();
    AppDelegate delegate;
    if (!delegate.didFinishLaunching())
        return 1;
    delegate.showInitialScreen();
    const int result = app.exec();
    delegate.willTerminate();
    return result;
}
