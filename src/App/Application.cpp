#include "App/Application.h"

#include "App/AppDelegate.h"
#include "App/KeyboardFollower.h"
#include "App/SingleInstance.h"
#include "App/TerminationSignals.h"
#include "Controllers/QRScannerVC.h"
#include "Extensions/DocumentReader.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/NavigationController.h"
#include "Platform/AppearancePortal.h"
#include "Platform/OnScreenKeyboard.h"
#include "Platform/PhoneShell.h"
#include "Platform/Strings.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QString>
#include <QTimer>

namespace {

int statedScheme(AppearancePortal::Scheme scheme)
{
    switch (scheme) {
    case AppearancePortal::Scheme::Dark:
        return 1;
    case AppearancePortal::Scheme::Light:
        return 0;
    case AppearancePortal::Scheme::Unknown:
        break;
    }
    return -1;
}

// Once the main interface is up, the scanner is presented over it, reading the image. A
// scanner already on screen reads it itself; any other presented screen (a new code's page,
// the permissions) is left alone, and the image waits until it has closed.
void openScannerOnImage(const QString& path)
{
    AppDelegate* delegate = AppDelegate::shared();
    if (!delegate)
        return;
    ViewController* main = delegate->mainInterface();
    if (!main || !delegate->window()) {
        QTimer::singleShot(50, [path] { openScannerOnImage(path); });
        return;
    }
    // Whoever presented it: the tabs, or a list opening one of its codes.
    const QList<ViewController*> presented = delegate->window()->presentedViewControllers();
    if (ViewController* shown = presented.isEmpty() ? nullptr : presented.last()) {
        if (QRScannerVC* scanner = AppDelegate::scannerOnScreen(shown)) {
            scanner->scanImageFile(path);
            return;
        }
        QObject::connect(shown, &QObject::destroyed, qApp, [path] {
            QTimer::singleShot(0, qApp, [path] { openScannerOnImage(path); });
        });
        return;
    }
    if (QRScannerVC* scanner = delegate->presentScanner())
        scanner->scanImageFile(path);
}

} // namespace

void Application::handleRequest(const QString& imagePath)
{
    if (AppDelegate* delegate = AppDelegate::shared()) {
        if (AppWindow* window = delegate->window()) {
            window->setWindowState((window->windowState() & ~Qt::WindowMinimized) |
                                   Qt::WindowActive);
            window->makeKeyAndVisible();
        }
    }
    if (!imagePath.isEmpty())
        openScannerOnImage(imagePath);
}

bool Application::opensImage(int argc, char* argv[])
{
    if (argc != 2 || !argv[1] || argv[1][0] == '-')
        return false;
    const QString path = QFile::decodeName(argv[1]);
    return QFileInfo(path).isFile() &&
           (!QImageReader::imageFormat(path).isEmpty() ||
            DocumentReader::format(path) != DocumentReader::Format::None);
}

int Application::main(int argc, char* argv[])
{
    PhoneShell::prepareWindowSystem();
    QApplication app(argc, argv);
    // Ended by the session or a terminal, Glimmet saves as when quit.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, &app, &QCoreApplication::quit);
    const QString image = opensImage(argc, argv) ? QFile::decodeName(argv[1]) : QString();
    // A Glimmet that already runs for this user and data folder takes the request: one
    // window, one writer of the store.
    SingleInstance instance;
    if (!instance.claim(image))
        return 0;
    Strings::install();
    // The desktop's colour scheme, before the window takes its palette.
    AppearancePortal appearance;
    appearance.start();
    AppColors::setStatedScheme(statedScheme(appearance.scheme()));
    QObject::connect(
        &appearance, &AppearancePortal::schemeChanged, &app,
        [](AppearancePortal::Scheme scheme) { AppColors::setStatedScheme(statedScheme(scheme)); });
    KeyboardFollower keyboard(OnScreenKeyboard::forSession());
    AppDelegate delegate;
    if (!delegate.didFinishLaunching())
        return 1;
    QObject::connect(&instance, &SingleInstance::requested, &app, &Application::handleRequest);
    delegate.showInitialScreen();
    if (!image.isEmpty())
        openScannerOnImage(image);
    const int result = app.exec();
    delegate.willTerminate();
    return result;
}
