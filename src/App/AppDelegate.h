#pragma once

#include "Kit/Navigation/AppWindow.h"

#include <QObject>
#include <QPointer>
#include <memory>

class PersistentContainer;
class QRScannerVC;

// The application's life cycle: launch, the switch to the main interface, termination.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    AppDelegate();
    ~AppDelegate() override;

    static AppDelegate* shared();

    // Starts the analytics and the update check; the store is not touched here.
    bool didFinishLaunching();
    // Shows the window with the first screen, which switches to the main interface.
    void showInitialScreen();
    // Replaces the window's root by the main interface with a 0.15 s cross-fade.
    void switchToMain();
    // Saves the container's context if it has changes (at termination).
    void saveContext();
    // Keeps the window's size and position, then saves the context.
    void willTerminate();

    // Presents the scanner full screen over the main interface; null while that is not up or
    // while it presents something else.
    QRScannerVC* presentScanner();
    // The main interface (the tabs) once it is the window's root.
    ViewController* mainInterface() const;
    // The scanner a presented screen shows at its top, if that is what the user sees.
    static QRScannerVC* scannerOnScreen(ViewController* presented);

    AppWindow* window() const { return m_window; }
    void setWindow(AppWindow* window);
    PersistentContainer* persistentContainer();

    static constexpr int crossFadeMs = 150;

private:
    void addWindowShortcuts();
    void addMainShortcuts(ViewController* main);

    QPointer<AppWindow> m_window;
    std::unique_ptr<AppWindow> m_ownedWindow;
    std::unique_ptr<PersistentContainer> m_container;
};
