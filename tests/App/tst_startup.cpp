#include "App/AppDelegate.h"
#include "App/Application.h"
#include "App/FKInitialVC.h"
#include "App/MainStoryboard.h"
#include "Controllers/QRCodeTVC.h"
#include "Controllers/QRScannerVC.h"
#include "Controllers/QRTabBarController.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/NavigationController.h"
#include "Kit/Navigation/Storyboard.h"
#include "Kit/Navigation/TabBar.h"
#include "Kit/Navigation/TabBarItem.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/PersistentContainer.h"
#include "Platform/Analytics.h"
#include "Platform/Permissions.h"
#include "Platform/Strings.h"
#include "Platform/UpdateCheck.h"
#include "support/GlimmetTest.h"

#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QtTest>

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Installed before a screen is built, so that the screens find their texts.
        Strings::install();
        // Removes the store of an earlier run. Otherwise the check that launching creates the file
        // would pass without it.
        QFile::remove(AMCoreData::storePath());
    }

    void launchCrossFadesIntoTheTabs()
    {
        AppDelegate delegate;
        QVERIFY(delegate.didFinishLaunching());
        QVERIFY(Analytics::isConfigured());
        QVERIFY(UpdateCheck::isStarted());
        AppWindow window;
        delegate.setWindow(&window);
        delegate.showInitialScreen();

        // The window's own size, fitted to a smaller screen (the offscreen one is 800 × 600).
        QCOMPARE(window.size(), AppWindow::defaultSize.boundedTo(
                                    QGuiApplication::primaryScreen()->availableGeometry().size()));
        auto* tabs = qobject_cast<QRTabBarController*>(window.rootViewController());
        QVERIFY(tabs);
        // The first screen's picture lies over the tabs and fades out in 0.15 s.
        auto* fade = window.findChild<QLabel*>(QStringLiteral("transitionViewAnimation"));
        QVERIFY(fade);
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(fade->graphicsEffect());
        QVERIFY(effect);
        QTRY_VERIFY_WITH_TIMEOUT(
            !window.findChild<QLabel*>(QStringLiteral("transitionViewAnimation")), 2000);
        QVERIFY(!window.findChild<FKInitialVC*>());

        const auto items = tabs->tabBar()->items();
        QCOMPARE(items.size(), 5);
        QVERIFY(!items[2]->isEnabled());
        QVERIFY(items[2]->title().isEmpty() && items[2]->imageName().isEmpty());
        QCOMPARE(items[0]->imageName(), QStringLiteral("ic_tabbar_codes"));
        QCOMPARE(items[1]->imageName(), QStringLiteral("ic_tabbar_barcode"));
        QCOMPARE(tabs->viewControllers()[1]->restorationIdentifier(),
                 QStringLiteral("QRBarCodeNC"));
        QCOMPARE(tabs->selectedIndex(), 0);
        QVERIFY(tabs->viewControllers()[0]->isAppearing());

        // A tap on the disabled middle item does nothing; one on the map switches.
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->itemRect(2).center());
        QCOMPARE(tabs->selectedIndex(), 0);
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->itemRect(3).center());
        QCOMPARE(tabs->selectedIndex(), 3);
        QVERIFY(!tabs->viewControllers()[0]->isAppearing());
        QVERIFY(tabs->viewControllers()[3]->isAppearing());

        // GLIMMET_SCREENSHOT=<file.png> keeps a picture of the frame for a look by eye.
        if (const QString shot = qEnvironmentVariable("GLIMMET_SCREENSHOT"); !shot.isEmpty())
            window.grab().save(shot);

        // The store opens when the first list fetches its codes.
        QVERIFY(QFile::exists(AMCoreData::storePath()));
        delegate.setWindow(nullptr);
    }

    void aLaterStartsImageOpensTheScannerOverTheMainScreen()
    {
        AppDelegate delegate;
        AppWindow window;
        delegate.setWindow(&window);
        delegate.showInitialScreen();
        // Minimized on purpose, so that the request has to bring the window back.
        window.showMinimized();
        Application::handleRequest(
            GlimmetTest::testDataPath(QStringLiteral("symbols/qr_code.png")));
        QVERIFY(!window.isMinimized());
        QTRY_COMPARE_WITH_TIMEOUT(window.presentedViewControllers().size(), 1, 5000);
        auto* scanner = qobject_cast<NavigationController*>(window.presentedViewControllers()[0]);
        QVERIFY(scanner);
        // The scanner is the navigation's first screen and stays at index 0 when the code's page
        // is pushed on top. On an empty list value(0) gives null, so the check fails without a
        // crash.
        QVERIFY(qobject_cast<QRScannerVC*>(scanner->viewControllers().value(0)));
        // The image's code was read: its page is pushed over the scanner.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QRCodeTVC*>(scanner->topViewController()), 5000);
        delegate.setWindow(nullptr);
    }

    // A later start's image while the tabs present something: a scanner on screen reads it;
    // anything else is left alone and the image waits until it closes. No record nobody saw.
    void aLaterStartsImageWaitsForWhatIsPresented_data()
    {
        QTest::addColumn<bool>("scannerShown");
        QTest::newRow("scanner") << true;
        QTest::newRow("new code's page") << false;
    }

    void aLaterStartsImageWaitsForWhatIsPresented()
    {
        QFETCH(bool, scannerShown);
        // The permission state is shared by the process, so it is set here and not taken as an
        // earlier test left it.
        Permissions::shared().setState(Permissions::Capability::Camera,
                                       Permissions::State::Authorized);
        // Unsaved records an earlier test's scanner left behind.
        for (const auto& code : AMCoreData::fetch<Code>(AMCoreData::context()))
            AMCoreData::context()->deleteObject(code);
        AppDelegate delegate;
        AppWindow window;
        delegate.setWindow(&window);
        delegate.showInitialScreen();
        QRTabBarController* tabs = nullptr;
        // The assignment is repeated on each try until the tabs are the window's root; the inner
        // parentheses make it the value being tested.
        QTRY_VERIFY((tabs = qobject_cast<QRTabBarController*>(window.rootViewController())));
        if (scannerShown)
            tabs->onButtonScan();
        else
            tabs->onButtonCreate();
        auto* shown = qobject_cast<NavigationController*>(tabs->presentedViewController());
        QVERIFY(shown);
        // Fetches anew at each call, so the counts before and after the request can be compared.
        const auto codes = [] { return AMCoreData::fetch<Code>(AMCoreData::context()); };
        // The new code's page puts an unsaved record into the context at once, so there is one
        // here, and none with the scanner. It is kept so that it can be deleted before the page
        // closes.
        const std::shared_ptr<Code> ownCode = scannerShown ? nullptr : codes().value(0);
        QCOMPARE(codes().size(), scannerShown ? 0 : 1);

        Application::handleRequest(
            GlimmetTest::testDataPath(QStringLiteral("symbols/qr_code.png")));
        // Checked right after the request, before the event loop runs again: what is presented
        // must be the same controller, with no further scanner beside it.
        QCOMPARE(tabs->presentedViewController(), shown);
        QCOMPARE(window.findChildren<QRScannerVC*>().size(), scannerShown ? 1 : 0);
        if (!scannerShown) {
            // The page stays; the image is read once it is gone.
            QVERIFY(qobject_cast<QRCodeTVC*>(shown->topViewController()));
            // Without this the page's own record would be counted with the one read from the
            // image, and the final count would be 2 instead of 1.
            AMCoreData::context()->deleteObject(ownCode);
            // Watched through a guard: the scanner may well be allocated where the page's
            // navigation was, so comparing addresses could never see it arrive.
            const QPointer<NavigationController> page = shown;
            shown->dismiss(false);
            // Generous: the scanner comes up through the event loop, which a loaded machine
            // runs late.
            QTRY_VERIFY_WITH_TIMEOUT(!page && tabs->presentedViewController(), 20000);
            // The old pointer is dead once the page's navigation is gone, so the new one is
            // fetched before anything uses it.
            shown = qobject_cast<NavigationController*>(tabs->presentedViewController());
            QVERIFY(shown);
            QVERIFY(qobject_cast<QRScannerVC*>(shown->viewControllers().value(0)));
        }
        // Both rows meet here: shown is either the scanner that was open all along or the one that
        // came up after the page closed.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QRCodeTVC*>(shown->topViewController()), 5000);
        const auto read = codes();
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first()->rawValue().value_or(QString()), QStringLiteral("Glimmet QR"));
        // The record is in the shared context, so it is removed for the sake of the tests that
        // follow.
        AMCoreData::context()->deleteObject(read.first());
        delegate.setWindow(nullptr);
    }

    void everyScreenIdentifierIsKnown()
    {
        // Registered here as well, so that this test does not depend on an earlier one having
        // started the program.
        MainStoryboard::registerScreens();
        for (const char* identifier : {"Main", "QRCodeTVC", "QRCodeListTVC", "QRCodeAddressTVC",
                                       "QRCodeCustomizeTVC", "QRMapVC", "QRScannerNC"}) {
            // The caller owns the new screen, so each one is freed at the end of its round.
            std::unique_ptr<ViewController> screen(
                Storyboard::main().instantiateViewController(QString::fromLatin1(identifier)));
            // The identifier is the failure message, as the line number alone would not tell which
            // round of the loop failed.
            QVERIFY2(screen, identifier);
            QCOMPARE(screen->storyboardIdentifier(), QString::fromLatin1(identifier));
        }
        std::unique_ptr<ViewController> scanner(
            Storyboard::main().instantiateViewController(QStringLiteral("QRScannerNC")));
        QVERIFY(qobject_cast<NavigationController*>(scanner.get()));
    }

    void terminationOpensTheContainerAndSavesNothing()
    {
        AppDelegate delegate;
        // This delegate has neither launched nor been given a window, so termination has to manage
        // without both.
        delegate.willTerminate();
        QVERIFY(QFile::exists(delegate.persistentContainer()->storePath()));
        QVERIFY(!delegate.persistentContainer()->viewContext()->hasChanges());
    }
};

GLIMMET_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
