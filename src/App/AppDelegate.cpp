/*
 * Carries the interface from launch to termination. Construction publishes the delegate through a
 * global pointer; showInitialScreen() then registers the screens, makes or takes over the window
 * and puts the first screen in it, and switchToMain() later swaps in the main interface. The
 * window is held by a guarded pointer that turns null when it is destroyed, so most methods test
 * it first. The store is opened on first use rather than at launch, and willTerminate() is meant
 * to run after the event loop has ended.
 */
#include "App/AppDelegate.h"

#include "App/FKInitialVC.h"
#include "App/MainStoryboard.h"
#include "App/WindowGeometry.h"
#include "Controllers/QRScannerVC.h"
#include "Controllers/QRTabBarController.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/NavigationController.h"
#include "Kit/Navigation/Storyboard.h"
#include "Kit/Navigation/ViewController.h"
#include "Kit/Popups/ShortcutOverlay.h"
#include "Model/AMCoreData.h"
#include "Model/PersistentContainer.h"
#include "Platform/Analytics.h"
#include "Platform/Strings.h"
#include "Platform/UpdateCheck.h"

#include <QApplication>
#include <QShortcut>

namespace {
AppDelegate* g_shared = nullptr;
}

AppDelegate::AppDelegate()
{
    g_shared = this;
}

AppDelegate::~AppDelegate()
{
    // Clears the pointer only if it is still this delegate's: when a second one was built after
    // it, the newer stays registered.
    if (g_shared == this)
        g_shared = nullptr;
}

AppDelegate* AppDelegate::shared()
{
    return g_shared;
}

bool AppDelegate::didFinishLaunching()
{
    Analytics::configure();
    UpdateCheck::start();
    return true;
}

void AppDelegate::setWindow(AppWindow* window)
{
    m_window = window;
}

void AppDelegate::showInitialScreen()
{
    MainStoryboard::registerScreens();
    // A window given through setWindow() is used as it is and not owned here; otherwise one is
    // made and kept until the delegate goes.
    if (!m_window) {
        m_ownedWindow = std::make_unique<AppWindow>();
        m_window = m_ownedWindow.get();
    }
    // Needs m_window set, as it dereferences it without a test.
    addWindowShortcuts();
    WindowGeometry::restore(m_window);
    m_window->makeKeyAndVisible();
    m_window->setRootViewController(new FKInitialVC);
}

void AppDelegate::switchToMain()
{
    ViewController* main = Storyboard::main().instantiateViewController(QStringLiteral("Main"));
    // Without a window nothing takes the new screen over, so the other branch deletes it; deleting
    // null there does no harm.
    if (m_window && main) {
        addMainShortcuts(main);
        m_window->setRootViewController(main, crossFadeMs);
        m_window->makeKeyAndVisible();
    } else {
        delete main;
    }
}

void AppDelegate::addWindowShortcuts()
{
    // The mark sits on the window, not on the delegate, so showing the first screen again on the
    // same window adds no second set. Qt treats two enabled shortcuts with the same keys as
    // ambiguous and would emit activated for neither.
    if (m_window->property("_glimmet_shortcuts").toBool())
        return;
    m_window->setProperty("_glimmet_shortcuts", true);
    // Ctrl+? is Ctrl+Shift+/ on most layouts; both forms are caught. The help lists the
    // first two, F1 and Ctrl+?.
    auto* help = new QShortcut(m_window);
    help->setKeys({QKeySequence(Qt::Key_F1), QKeySequence(Qt::CTRL | Qt::Key_Question),
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Question),
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Slash)});
    help->setWhatsThis(Strings::text("t_shortcuts"));
    QObject::connect(help, &QShortcut::activated, m_window,
                     [window = m_window] { ShortcutOverlay::toggle(window); });
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), m_window);
    quit->setWhatsThis(Strings::text("b_quit"));
    QObject::connect(quit, &QShortcut::activated, m_window, [window = m_window] {
        window->close();
        QApplication::quit();
    });
}

void AppDelegate::addMainShortcuts(ViewController* main)
{
    // On the main screen only: hidden under a presented screen, they give way to its own.
    auto* tabs = qobject_cast<QRTabBarController*>(main);
    // A main screen of another class, or null, gets no shortcuts.
    if (!tabs)
        return;
    auto* generate = new QShortcut(QKeySequence::New, tabs);
    generate->setWhatsThis(Strings::text("b_generate"));
    QObject::connect(generate, &QShortcut::activated, tabs, &QRTabBarController::onButtonCreate);
    auto* open = new QShortcut(QKeySequence::Open, tabs);
    open->setWhatsThis(Strings::text("b_scan_open_image"));
    // The scanner has to be presented before it can open an image. If presentScanner() gives null,
    // for instance because another screen is up, the key does nothing.
    QObject::connect(open, &QShortcut::activated, tabs, [this] {
        if (QRScannerVC* scanner = presentScanner())
            scanner->openImage();
    });
    auto* paste = new QShortcut(QKeySequence::Paste, tabs);
    paste->setWhatsThis(Strings::text("b_scan_paste"));
    QObject::connect(paste, &QShortcut::activated, tabs, [this] {
        if (QRScannerVC* scanner = presentScanner())
            scanner->pasteImage();
    });
}

ViewController* AppDelegate::mainInterface() const
{
    // The cast doubles as the test for readiness: while the first screen is still the root it
    // gives null, and openScannerOnImage() tries again 50 ms later.
    return m_window ? qobject_cast<QRTabBarController*>(m_window->rootViewController()) : nullptr;
}

QRScannerVC* AppDelegate::scannerOnScreen(ViewController* presented)
{
    auto* navigation = qobject_cast<NavigationController*>(presented);
    // A navigation controller that presents a screen of its own has its scanner covered, so that
    // scanner does not count as on screen.
    if (!navigation || navigation->presentedViewController())
        return nullptr;
    return qobject_cast<QRScannerVC*>(navigation->topViewController());
}

QRScannerVC* AppDelegate::presentScanner()
{
    ViewController* main = mainInterface();
    if (!main)
        return nullptr;
    auto* scanner = qobject_cast<NavigationController*>(
        Storyboard::main().instantiateViewController(QStringLiteral("QRScannerNC")));
    if (!scanner)
        return nullptr;
    scanner->setModalPresentationStyle(ViewController::ModalPresentationStyle::FullScreen);
    main->present(scanner, true);
    if (main->presentedViewController() != scanner) {
        // Refused (something is presented already): a scanner nobody sees must not read.
        delete scanner;
        return nullptr;
    }
    // What is presented is the navigation controller; callers get the scanner at its top.
    return qobject_cast<QRScannerVC*>(scanner->topViewController());
}

PersistentContainer* AppDelegate::persistentContainer()
{
    // The container is kept even if loading fails, so the load is tried once and later calls
    // return the same object.
    if (!m_container) {
        m_container = std::make_unique<PersistentContainer>(QStringLiteral("Glimmet"));
        StoreError error;
        if (!m_container->loadPersistentStores(&error))
            AMCoreData::unresolvedError(error);
    }
    return m_container.get();
}

void AppDelegate::saveContext()
{
    // This opens the store if nothing has used it yet, even when there turns out to be nothing to
    // save.
    ManagedObjectContext* context = persistentContainer()->viewContext();
    if (!context->hasChanges())
        return;
    StoreError error;
    if (!context->save(&error))
        AMCoreData::unresolvedError(error);
}

void AppDelegate::willTerminate()
{
    // The geometry goes first, so a failing save of the context cannot keep it from being stored.
    if (m_window)
        WindowGeometry::save(m_window);
    saveContext();
}
