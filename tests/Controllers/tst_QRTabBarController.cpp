/*
 * Drives a real QRTabBarController, built from the storyboard into a shown window, and checks its
 * add menu, its notch layout and the screens it presents. Each test makes its own Main fixture,
 * sends clicks, keys or direct calls, then reads the result from layer opacities and transforms,
 * the presented controller and the recorded haptic events. Settings, permissions, the alert hook
 * and the data context are shared by the whole process, so init() resets what tests change and
 * cleanup() removes what they leave. Animations are made instant once at the start, which is why
 * end states can be checked right after a click.
 */
#include "App/MainStoryboard.h"
#include "Controllers/QRCodeTVC.h"
#include "Controllers/QRNavigationController.h"
#include "Controllers/QRTabBarController.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Controls/Button.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/Storyboard.h"
#include "Kit/Navigation/TabBar.h"
#include "Kit/Navigation/TabBarItem.h"
#include "Kit/Popups/AlertController.h"
#include "Managers/MBHapticManager.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Platform/Permissions.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "Views/QRGradientButton.h"
#include "fakes/Platform/RecordingHapticFeedback.h"
#include "support/GlimmetTest.h"

namespace {

qreal opacity(QWidget* view)
{
    // Reads the layer, because the menu's fading is checked as layer opacity rather than as
    // QWidget visibility.
    return Layer::of(view)->opacity();
}

// Fixture for one running tab bar. The haptic recorder is shared with the manager, so the
// destructor swaps in a fresh one and later events no longer land in this fixture's list.
struct Main
{
    AppWindow window;
    QRTabBarController* tabs;
    std::shared_ptr<RecordingHapticFeedback> haptics = std::make_shared<RecordingHapticFeedback>();

    Main()
    {
        // The screens must already be registered, which initTestCase() does, or there is no "Main"
        // to instantiate.
        tabs = qobject_cast<QRTabBarController*>(
            Storyboard::main().instantiateViewController(QStringLiteral("Main")));
        window.setRootViewController(tabs);
        window.resize(390, 844);
        window.show();
        // Delivers the pending show and layout events, so that the geometries the tests read are
        // the final ones.
        QCoreApplication::processEvents();
        MBHapticManager::shared().setFeedback(haptics);
        // Events logged while the screen was starting up are dropped, so a test can compare the
        // whole list with just what its own actions caused.
        haptics->events.clear();
    }
    ~Main() { MBHapticManager::shared().setFeedback(std::make_shared<RecordingHapticFeedback>()); }

    // A click where the open menu draws a button.
    void clickDrawn(QRGradientButton* button)
    {
        // Opening the menu moves the buttons by their layer transform only; the widgets keep their
        // place under the add button. The click point is therefore the centre of the transformed
        // rectangle, offset by the button's position in the tabs and mapped into the overlay. The
        // click goes to the overlay, which has to pass it on to the button drawn there.
        const QRectF drawn = Layer::of(button)->transform().mapRect(QRectF(button->rect()));
        QTest::mouseClick(
            tabs->viewOverlay(), Qt::LeftButton, {},
            tabs->viewOverlay()->mapFrom(tabs, button->pos() + drawn.center().toPoint()));
    }
};

void cleanUnsaved()
{
    ManagedObjectContext* context = AMCoreData::context();
    // The fetch has no filter, so every code it returns is deleted, saved or not, and the save
    // then makes the deletion final.
    for (const auto& code : context->fetch<Code>())
        context->deleteObject(code);
    context->save();
}

} // namespace

class TestQRTabBarController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Strings::install();
        // Without this the tests would read opacities and rotations in the middle of an animation,
        // as they check them straight after the click.
        Animator::setInstant(true);
        MainStoryboard::registerScreens();
        Settings::shared().setNextPromo(100);
    }

    // Qt Test runs this before each test function and again before each data row, so a refused
    // camera or switched-off haptics from one row can't change the next.
    void init()
    {
        Settings::shared().setHapticOff(false);
        Permissions::shared().setState(Permissions::Capability::Camera,
                                       Permissions::State::NotDetermined);
    }

    // Runs after each row, also when a check has failed. The hooks set by tests capture a local
    // list by reference, and that list is gone by now, so the hook must not stay installed.
    void cleanup()
    {
        AlertController::setPresentationHook({});
        cleanUnsaved();
    }

    void buildsTheButtonsInPlaceAndOrder()
    {
        Main main;
        QRTabBarController* tabs = main.tabs;
        const QRect bar = tabs->tabBar()->geometry();
        QCOMPARE(tabs->buttonAdd()->size(), QSize(52, 52));
        // On the bar's middle, lifted as far as keeps the circle and its shadow whole.
        const int lowest = tabs->height() - 5 - 26;
        // 26 is half the 52-pixel button and 5 is the room left under it: in a tab bar 844 high
        // the centre may be no lower than 844 - 5 - 26 = 813. One pixel of tolerance is needed
        // because QRect::center() rounds down: a 52-pixel side starting at 0 has its centre at 25.
        QVERIFY(qAbs(tabs->buttonAdd()->geometry().center().y() -
                     std::min(bar.center().y(), lowest)) <= 1);
        QVERIFY(qAbs(tabs->buttonAdd()->geometry().center().x() - bar.center().x()) <= 1);
        // All three buttons lie on the same spot when closed; the open menu spreads them by layer
        // translation alone.
        QCOMPARE(tabs->buttonScan()->geometry(), tabs->buttonAdd()->geometry());
        QCOMPARE(tabs->buttonGenerate()->geometry(), tabs->buttonAdd()->geometry());
        // Half of 52, which makes the square button a circle.
        QCOMPARE(tabs->buttonScan()->cornerRadius(), 26.0);
        QCOMPARE(tabs->buttonAdd()->button()->imageInsets(), QMarginsF(16, 16, 16, 16));
        // 12.8 is 16 / 1.25: once the open menu scales the button by 1.25, the inset is drawn as
        // 16, like the add button's.
        QCOMPARE(tabs->buttonScan()->button()->imageInsets(), QMarginsF(12.8, 12.8, 12.8, 12.8));
        QCOMPARE(Layer::of(tabs->buttonAdd()->button())->borderColor(), QColor(Qt::white));
        QCOMPARE(tabs->viewOverlay()->geometry(), tabs->rect());
        // Back to front: tab bar, overlay, scan, generate, add.
        const QObjectList children = tabs->children();
        // Qt paints siblings in the order of children(), later ones on top, so rising indexes mean
        // the right stacking.
        QList<qsizetype> order;
        for (QObject* view :
             {static_cast<QObject*>(tabs->tabBar()), static_cast<QObject*>(tabs->viewOverlay()),
              static_cast<QObject*>(tabs->buttonScan()),
              static_cast<QObject*>(tabs->buttonGenerate()),
              static_cast<QObject*>(tabs->buttonAdd())})
            order << children.indexOf(view);
        // indexOf() gives -1 for a view that isn't a child, and -1, 0, 1, 2, 3 would still count
        // as sorted. Checking that the first index is not negative rules this out for the whole
        // sorted list.
        QVERIFY2(std::is_sorted(order.begin(), order.end()) && order.first() >= 0,
                 qPrintable(QStringLiteral("%1").arg(order.size())));
        // The five items: the middle one is disabled and blank.
        const QList<TabBarItem*> items = tabs->tabBar()->items();
        QCOMPARE(items.size(), 5);
        QVERIFY(!items.at(2)->isEnabled());
        QVERIFY(items.at(2)->title().isEmpty() && items.at(2)->imageName().isEmpty());
        QVERIFY(items.at(0)->isEnabled() && items.at(4)->isEnabled());
    }

    void menuOpensAndClosesFromTheButtonAndTheOverlay_data()
    {
        // Both rows open the menu with the add button and differ only in what closes it.
        QTest::addColumn<bool>("closeWithOverlay");
        QTest::newRow("add button") << false;
        QTest::newRow("overlay") << true;
    }
    void menuOpensAndClosesFromTheButtonAndTheOverlay()
    {
        QFETCH(bool, closeWithOverlay);
        Main main;
        QRTabBarController* tabs = main.tabs;
        Button* add = tabs->buttonAdd()->button();
        QCOMPARE(opacity(tabs->viewOverlay()), 0.0);
        QCOMPARE(opacity(tabs->buttonScan()), 0.0);
        // Buttons nobody can see are not in the Tab chain.
        QCOMPARE(tabs->buttonScan()->button()->focusPolicy(), Qt::NoFocus);

        QTest::mouseClick(add, Qt::LeftButton);
        QVERIFY(tabs->isAddMenuDisplayed());
        QCOMPARE(tabs->buttonScan()->button()->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(tabs->buttonGenerate()->button()->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(opacity(tabs->viewOverlay()), 1.0);
        QCOMPARE(opacity(tabs->buttonScan()), 1.0);
        QCOMPARE(opacity(tabs->buttonGenerate()), 1.0);
        QCOMPARE(Layer::of(add)->rotation(), 135.0);
        QCOMPARE(Layer::of(add)->borderWidth(), 2.0);
        QVERIFY(qFuzzyCompare(Layer::of(add)->scale(), 1.0));
        QVERIFY(!add->hasBackground());
        QCOMPARE(opacity(tabs->buttonAdd()->viewShadow()), 0.0);
        // Y grows downwards, so -90 is up: scan goes up and to the left, generate up and to the
        // right by the same distance.
        QCOMPARE(Layer::of(tabs->buttonScan())->translation(), QPointF(-90, -90));
        QCOMPARE(Layer::of(tabs->buttonScan())->scale(), 1.25);
        QCOMPARE(Layer::of(tabs->buttonGenerate())->translation(), QPointF(90, -90));
        QCOMPARE(Layer::of(tabs->buttonGenerate())->scale(), 1.25);

        // The overlay fills the whole tab bar view, so (20, 20) is in its top left corner, far
        // from the buttons drawn near the bottom.
        if (closeWithOverlay)
            QTest::mouseClick(tabs->viewOverlay(), Qt::LeftButton, {}, QPoint(20, 20));
        else
            QTest::mouseClick(add, Qt::LeftButton);
        QVERIFY(!tabs->isAddMenuDisplayed());
        QCOMPARE(tabs->buttonGenerate()->button()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(opacity(tabs->viewOverlay()), 0.0);
        QCOMPARE(opacity(tabs->buttonScan()), 0.0);
        QCOMPARE(opacity(tabs->buttonGenerate()), 0.0);
        // Closing may end on a full turn instead of going back to zero. Both are upright: 360
        // leaves a remainder of 0, while a button stuck at 135 would leave 135.
        QCOMPARE(std::fmod(Layer::of(add)->rotation(), 360.0), 0.0);
        QCOMPARE(Layer::of(add)->borderWidth(), 0.0);
        QVERIFY(add->hasBackground());
        QCOMPARE(opacity(tabs->buttonAdd()->viewShadow()), 1.0);
        QVERIFY(Layer::of(tabs->buttonScan())->hasIdentityTransform());
        QVERIFY(Layer::of(tabs->buttonGenerate())->hasIdentityTransform());
        // One impact for opening and one for closing, whichever way the menu was closed.
        QCOMPARE(main.haptics->events, (QStringList{"impact 1", "impact 1"}));

        // At rest the invisible overlay takes no clicks: the screens below get them.
        const QPoint spot = tabs->viewOverlay()->mapTo(&main.window, QPoint(200, 300));
        // childAt() skips hidden widgets and those transparent to the mouse, but an opacity of
        // zero doesn't count for it. A menu that only faded its overlay out would fail here.
        QVERIFY(main.window.childAt(spot) != tabs->viewOverlay());
    }

    // The open menu takes the focus: the arrows go between its buttons, Return presses one,
    // Escape closes it and the focus is back on the add button.
    void openMenuAnswersTheKeyboard()
    {
        Main main;
        QRTabBarController* tabs = main.tabs;
        main.window.activateWindow();
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // focus checks below depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&main.window));
        // Keys are sent to the native window, not to a chosen widget, so they reach whatever
        // really has the focus.
        QWindow* window = main.window.windowHandle();
        Button* add = tabs->buttonAdd()->button();
        add->setFocus();
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(tabs->isAddMenuDisplayed());
        QCOMPARE(QApplication::focusWidget(), tabs->buttonScan()->button());
        QTest::keyClick(window, Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), tabs->buttonGenerate()->button());
        QTest::keyClick(window, Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), tabs->buttonScan()->button());
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!tabs->isAddMenuDisplayed());
        QCOMPARE(QApplication::focusWidget(), add);

        // This Space opens the menu again only because Escape has put the focus back on the add
        // button. Down then has to move from scan to generate: Return must end in a QRCodeTVC,
        // whereas scan would present the scanner.
        QTest::keyClick(window, Qt::Key_Space);
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Return);
        QVERIFY(!tabs->isAddMenuDisplayed());
        auto* navigation = qobject_cast<QRNavigationController*>(tabs->presentedViewController());
        QVERIFY(navigation);
        QVERIFY(qobject_cast<QRCodeTVC*>(navigation->topViewController()));
    }

    void generateMakesAnOwnCodeOfTheTabsKind_data()
    {
        // Tab 2 has no row because it is the disabled, blank item behind the add button. Only the
        // barcode list gives a bar code; the other tabs give a QR code.
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("kind");
        QTest::newRow("qr list") << 0 << int(QRCodeType::qr);
        QTest::newRow("barcode list") << 1 << int(QRCodeType::bar);
        QTest::newRow("map") << 3 << int(QRCodeType::qr);
        QTest::newRow("settings") << 4 << int(QRCodeType::qr);
    }
    void generateMakesAnOwnCodeOfTheTabsKind()
    {
        QFETCH(int, tab);
        QFETCH(int, kind);
        Main main;
        // Selected before the menu opens, since the kind of the new code is taken from the current
        // tab.
        main.tabs->setSelectedIndex(tab);
        QTest::mouseClick(main.tabs->buttonAdd()->button(), Qt::LeftButton);
        main.clickDrawn(main.tabs->buttonGenerate());
        QVERIFY(!main.tabs->isAddMenuDisplayed());
        auto* navigation =
            qobject_cast<QRNavigationController*>(main.tabs->presentedViewController());
        QVERIFY(navigation);
        QCOMPARE(navigation->modalPresentationStyle(),
                 ViewController::ModalPresentationStyle::FullScreen);
        auto* page = qobject_cast<QRCodeTVC*>(navigation->topViewController());
        QVERIFY(page);
        QCOMPARE(page->mode(), QRCodeTVCMode::add);
        QVERIFY(page->code());
        QVERIFY(page->code()->isOwn());
        QCOMPARE(int(page->code()->type()), kind);
        // Nothing is saved until the page says so.
        QVERIFY(page->code()->isInserted());
        QCOMPARE(main.haptics->events, (QStringList{"impact 1", "impact 1"}));
    }

    // Ctrl+N (and the scan keys) reach the actions with the menu closed: the add button, the
    // overlay and the hidden buttons stay exactly as they are.
    void actionsFromTheKeyboardLeaveTheClosedMenuAlone_data()
    {
        QTest::addColumn<bool>("create");
        QTest::newRow("create") << true;
        QTest::newRow("scan") << false;
    }
    void actionsFromTheKeyboardLeaveTheClosedMenuAlone()
    {
        QFETCH(bool, create);
        // With the camera denied, scan raises an alert and presents no screen, so the scan row
        // stays on the tab bar.
        Permissions::shared().setState(Permissions::Capability::Camera, Permissions::State::Denied);
        QList<QPointer<AlertController>> alerts; // the refused camera's; left unanswered
        AlertController::setPresentationHook(
            [&alerts](AlertController* alert) { alerts << alert; });
        Main main;
        QRTabBarController* tabs = main.tabs;
        Button* add = tabs->buttonAdd()->button();
        QList<qreal> flashes;
        for (QWidget* hidden : {static_cast<QWidget*>(tabs->buttonScan()),
                                static_cast<QWidget*>(tabs->buttonGenerate())}) {
            // With instant animations a button could be shown and hidden again within one call,
            // and the final opacity would still be 0. Recording the opacity at each layer change
            // catches such a flash.
            connect(Layer::of(hidden), &Layer::changed, this,
                    [&flashes, hidden] { flashes << opacity(hidden); });
        }
        // The slots are called directly, as a shortcut would do, without opening the menu first.
        if (create)
            tabs->onButtonCreate();
        else
            tabs->onButtonScan();
        QVERIFY(!tabs->isAddMenuDisplayed());
        QCOMPARE(Layer::of(add)->rotation(), 0.0);
        QCOMPARE(Layer::of(add)->borderWidth(), 0.0);
        QVERIFY(add->hasBackground());
        QCOMPARE(opacity(tabs->viewOverlay()), 0.0);
        QCOMPARE(opacity(tabs->buttonScan()), 0.0);
        QCOMPARE(opacity(tabs->buttonGenerate()), 0.0);
        QVERIFY2(!flashes.contains(1.0), "a hidden menu button was shown");
        // The menu still opens the right way round afterwards.
        if (QRNavigationController* page =
                qobject_cast<QRNavigationController*>(tabs->presentedViewController()))
            page->dismiss(false);
        // Only the create row has a page to dismiss. The wait allows for a dismissal that finishes
        // later, through the event loop.
        QTRY_VERIFY(!tabs->presentedViewController());
        tabs->onButtonAdd();
        // An action that had wrongly run the closing animation could leave the button turned or
        // the menu state reversed; opening must still end at exactly 135 degrees.
        QCOMPARE(Layer::of(add)->rotation(), 135.0);
    }

    void scanFollowsTheCameraAccess_data()
    {
        // Enum values travel as int, so the Permissions state needs no metatype declaration for
        // the data table.
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("scanner");
        QTest::newRow("undecided: the scanner asks")
            << int(Permissions::State::NotDetermined) << true;
        QTest::newRow("granted") << int(Permissions::State::Authorized) << true;
        QTest::newRow("denied: the alert") << int(Permissions::State::Denied) << false;
    }
    void scanFollowsTheCameraAccess()
    {
        QFETCH(int, state);
        QFETCH(bool, scanner);
        // Replaces the NotDetermined state from init() before the tab bar exists.
        Permissions::shared().setState(Permissions::Capability::Camera, Permissions::State(state));
        QList<QPointer<AlertController>> alerts;
        AlertController::setPresentationHook(
            [&alerts](AlertController* alert) { alerts << alert; });
        Main main;
        QTest::mouseClick(main.tabs->buttonAdd()->button(), Qt::LeftButton);
        main.clickDrawn(main.tabs->buttonScan());
        QVERIFY(!main.tabs->isAddMenuDisplayed());
        ViewController* presented = main.tabs->presentedViewController();
        // Alerts as such are allowed here, because the scanner may raise its own; only the tab
        // bar's camera refusal is ruled out. The pointers are guarded, so an alert already
        // destroyed reads as null and is skipped.
        if (scanner) {
            // No refusal from the tabs; an undecided camera is asked about by the scanner.
            for (const auto& alert : std::as_const(alerts))
                QVERIFY(!alert || alert->title() != Strings::text("t_camera"));
            QVERIFY(presented);
            QCOMPARE(presented->storyboardIdentifier(), QStringLiteral("QRScannerNC"));
            QCOMPARE(presented->modalPresentationStyle(),
                     ViewController::ModalPresentationStyle::FullScreen);
            QCOMPARE(main.haptics->events, (QStringList{"impact 1", "impact 1"}));
            return;
        }
        QVERIFY(!presented);
        // The first impact is the menu opening. The refused scan gives an error notification in
        // place of the second impact that a successful press gives.
        QCOMPARE(main.haptics->events, (QStringList{"impact 1", "notify error"}));
        QCOMPARE(alerts.size(), 1);
        AlertController* alert = alerts.first();
        QCOMPARE(alert->title(), Strings::text("t_camera"));
        QCOMPARE(alert->message(), Strings::text("t_grant_access"));
        QCOMPARE(alert->actions().size(), 2);
        QCOMPARE(alert->actions().at(0).title(), Strings::text("t_settings"));
        QCOMPARE(alert->actions().at(1).title(), Strings::text("b_cancel"));
        QCOMPARE(alert->actions().at(1).style(), AlertAction::Style::Cancel);
        // "Settings" opens Glimmet's own Permissions page.
        QVERIFY(alert->triggerAction(Strings::text("t_settings")));
        auto* navigation =
            qobject_cast<NavigationController*>(main.tabs->presentedViewController());
        QVERIFY(navigation);
        QCOMPARE(navigation->topViewController()->storyboardIdentifier(),
                 QStringLiteral("QRPermissionsTVC"));
    }

    void hapticsOffChangesNothingElse()
    {
        // The same two clicks log two impacts in the generate test; here the menu and the page
        // must work just the same with an empty log.
        Settings::shared().setHapticOff(true);
        Main main;
        QTest::mouseClick(main.tabs->buttonAdd()->button(), Qt::LeftButton);
        QVERIFY(main.tabs->isAddMenuDisplayed());
        main.clickDrawn(main.tabs->buttonGenerate());
        QVERIFY(main.tabs->presentedViewController());
        QVERIFY(main.haptics->events.isEmpty());
    }

    void hasNotch_data()
    {
        // QMargins takes left, top, right, bottom. The side that counts turns with the device: top
        // in portrait, left in landscape, right in inverted landscape, and none upside down, even
        // with 47 at both ends. In portrait 24 is too little and 47 is enough; the rows don't pin
        // the limit between them.
        QTest::addColumn<QMargins>("insets");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("notch");
        QTest::newRow("desktop: no insets") << QMargins() << int(Qt::PortraitOrientation) << false;
        QTest::newRow("portrait, top 47")
            << QMargins(0, 47, 0, 34) << int(Qt::PortraitOrientation) << true;
        QTest::newRow("portrait, top 24")
            << QMargins(0, 24, 0, 0) << int(Qt::PortraitOrientation) << false;
        QTest::newRow("landscape, left 47")
            << QMargins(47, 0, 0, 0) << int(Qt::LandscapeOrientation) << true;
        QTest::newRow("landscape, right only")
            << QMargins(0, 0, 47, 0) << int(Qt::LandscapeOrientation) << false;
        QTest::newRow("inverted landscape, right 47")
            << QMargins(0, 0, 47, 0) << int(Qt::InvertedLandscapeOrientation) << true;
        QTest::newRow("upside down")
            << QMargins(0, 47, 0, 47) << int(Qt::InvertedPortraitOrientation) << false;
    }
    void hasNotch()
    {
        QFETCH(QMargins, insets);
        QFETCH(int, orientation);
        QFETCH(bool, notch);
        // Both sources are set before Main is built, so the first layout already sees them. The
        // lambdas copy their values and so don't depend on this function's locals.
        QRTabBarController::setSafeAreaSource([insets] { return insets; });
        QRTabBarController::setOrientationSource(
            [orientation] { return Qt::ScreenOrientation(orientation); });
        Main main;
        QCOMPARE(main.tabs->hasNotch(), notch);
        const QRect bar = main.tabs->tabBar()->geometry();
        const QRect button = main.tabs->buttonAdd()->geometry();
        // The circle and its shadow are whole: on the bar's middle, or as low as leaves them
        // inside the window.
        QVERIFY2(
            button.bottom() + 5 < main.tabs->height(),
            qPrintable(
                QStringLiteral("bottom %1 of %2").arg(button.bottom()).arg(main.tabs->height())));
        // With a height of 844 and a 52-pixel button this is 813. The button then spans 787 to
        // 838, and 838 + 5 = 843 just passes the check above.
        const int lowest = main.tabs->height() - 5 - button.height() / 2;
        // With a notch the button sits higher, its centre 8 pixels above the top edge of the bar,
        // so the lowest position plays no part.
        if (notch)
            QVERIFY(qAbs(button.center().y() - (bar.top() - 8)) <= 1);
        else
            QVERIFY(qAbs(button.center().y() - std::min(bar.center().y(), lowest)) <= 1);
        QRTabBarController::setSafeAreaSource({});
        QRTabBarController::setOrientationSource({});
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included after it;
// without that its meta-object would be missing at link time.
GLIMMET_TEST_MAIN(TestQRTabBarController)
#include "tst_QRTabBarController.moc"
