/*
 * Drives screens, navigation stacks, bars and tab bars and checks life cycle order, keyboard
 * focus, button lifetime, drawn colours and text fitting. The test screens write their life cycle
 * calls into one shared list, cleared before each test and again where a test looks at a single
 * step. Animations are instant by default, so a push, pop or present has reported its calls when
 * it returns; the test about overlapping animations turns durations on and moves time by hand.
 * Objects that are freed later are watched through QPointer while the event loop runs.
 */
#include "Controllers/QRNavigationController.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Controls/FittingLabel.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/BarAppearance.h"
#include "Kit/Navigation/BarButtonItem.h"
#include "Kit/Navigation/NavigationBar.h"
#include "Kit/Navigation/NavigationItem.h"
#include "Kit/Navigation/TabBar.h"
#include "Kit/Navigation/TabBarItem.h"
#include "Platform/Strings.h"
#include "fakes/Kit/Animation/ManualAnimationDriver.h"
#include "support/GlimmetTest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QtTest>

namespace {

// One list for all screens, so a comparison also checks how the calls of two screens interleave.
// An entry is the name, a dot and the call, for example root.willAppear.
QStringList g_events;

// Records its life cycle calls.
class Screen : public ViewController
{
public:
    // The name doubles as the title, so the tests can expect the bar to show it, and as the prefix
    // of each recorded call.
    explicit Screen(const QString& name)
        : m_name(name)
    {
        setTitle(name);
    }

protected:
    // The overrides neither call the ViewController versions nor record the flag they get, so the
    // lists show the order and number of calls and nothing else.
    void viewDidLoad() override { g_events << m_name + QStringLiteral(".load"); }
    void viewWillAppear(bool) override { g_events << m_name + QStringLiteral(".willAppear"); }
    void viewDidAppear(bool) override { g_events << m_name + QStringLiteral(".didAppear"); }
    void viewWillDisappear(bool) override { g_events << m_name + QStringLiteral(".willDisappear"); }
    void viewDidDisappear(bool) override { g_events << m_name + QStringLiteral(".didDisappear"); }

private:
    QString m_name;
};

} // namespace

class TestNavigation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Texts are compared with Strings::text(), so the strings go in before the first test. With
    // instant animations the end state can be checked right after the call that starts a change.
    void initTestCase()
    {
        Strings::install();
        Animator::setInstant(true);
    }

    // QtTest calls init() before each test function and each data row, so no row sees the calls of
    // the one before.
    void init() { g_events.clear(); }

    // Back from a pushed or presented screen, the focus is on the control it was opened from
    // again (the keyboard goes on from there).
    void goingBackGivesTheFocusBack_data()
    {
        // Both rows run the same steps and differ only in the pair of calls used:
        // pushViewController() and popViewController(), or present() and dismiss().
        QTest::addColumn<bool>("presented");
        QTest::newRow("pushed") << false;
        QTest::newRow("presented") << true;
    }
    void goingBackGivesTheFocusBack()
    {
        QFETCH(bool, presented);
        Animator::setInstant(true);
        AppWindow window;
        auto* root = new Screen(QStringLiteral("root"));
        auto* navigation = new QRNavigationController(root);
        window.setRootViewController(navigation);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Other controls around it, where the focus would fall on its own.
        for (const char* name : {"Before", "After"}) {
            auto* other = new QPushButton(QLatin1String(name), root);
            other->show();
        }
        auto* opener = new QPushButton(QStringLiteral("Open"), root);
        opener->show();
        opener->setFocus(Qt::TabFocusReason);
        // The opener must really hold the focus before the detail opens, or the comparison at the
        // end would prove nothing.
        QCOMPARE(QApplication::focusWidget(), opener);

        auto* detail = new Screen(QStringLiteral("detail"));
        auto* field = new QLineEdit(detail);
        if (presented)
            root->present(detail, false);
        else
            navigation->pushViewController(detail, false);
        // Events posted by the transition are delivered first, so that a focus change still in the
        // queue cannot take the focus from the field afterwards.
        QCoreApplication::processEvents();
        field->setFocus();
        QCOMPARE(QApplication::focusWidget(), field);
        if (presented)
            root->dismiss(false);
        else
            navigation->popViewController(false);
        QCoreApplication::processEvents();
        // The opener was created after Before and After, so simply focusing the first button of
        // the screen would give another widget and fail here.
        QCOMPARE(QApplication::focusWidget(), opener);
    }

    void pushAndPopReportTheLifeCycleInOrder()
    {
        AppWindow window;
        auto* root = new Screen(QStringLiteral("root"));
        auto* navigation = new QRNavigationController(root);
        window.setRootViewController(navigation);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Showing the window is enough to make root load and appear: the navigation controller
        // passes its own appearance on to its top screen.
        QCOMPARE(g_events, (QStringList{"root.load", "root.willAppear", "root.didAppear"}));

        g_events.clear();
        QPointer<Screen> detail = new Screen(QStringLiteral("detail"));
        navigation->pushViewController(detail, true);
        // Both "will" calls come before both "did" calls, and the leaving screen is first in each
        // pair. The load heads the list because the new screen must have its view before either
        // screen is told of the change.
        QCOMPARE(g_events, (QStringList{"detail.load", "root.willDisappear", "detail.willAppear",
                                        "root.didDisappear", "detail.didAppear"}));
        QCOMPARE(navigation->topViewController(), detail.data());
        QCOMPARE(detail->navigationController(), navigation);
        QCOMPARE(navigation->navigationBar()->titleText(), QStringLiteral("detail"));
        QVERIFY(navigation->navigationBar()->backButton()->isVisibleTo(navigation));
        // The back button carries the title of the screen below, not of the one shown.
        QCOMPARE(navigation->navigationBar()->backButton()->text(), QStringLiteral("root"));

        g_events.clear();
        // Going back by a click instead of popViewController() also checks that the bar is wired
        // to its controller. At the root there is nothing to go back to, so the button is hidden
        // again.
        QTest::mouseClick(navigation->navigationBar()->backButton(), Qt::LeftButton);
        QCOMPARE(g_events, (QStringList{"detail.willDisappear", "root.willAppear",
                                        "detail.didDisappear", "root.didAppear"}));
        QCOMPARE(navigation->topViewController(), root);
        QVERIFY(!navigation->navigationBar()->backButton()->isVisibleTo(navigation));
        // The popped screen is freed once off screen.
        QTRY_VERIFY(!detail);
    }

    // Follows a bar item in both directions: a click on the button has to reach the item's signal,
    // and a change of the item has to reach its button.
    void barItemsTriggerAndFollowTheirState()
    {
        AppWindow window;
        auto* root = new Screen(QStringLiteral("root"));
        auto* cancel = new BarButtonItem(BarButtonItem::SystemItem::Cancel, root);
        auto* save = new BarButtonItem(BarButtonItem::SystemItem::Save, root);
        root->navigationItem()->setLeftBarButtonItem(cancel);
        root->navigationItem()->setRightBarButtonItem(save);
        auto* navigation = new QRNavigationController(root);
        window.setRootViewController(navigation);
        window.show();
        QToolButton* saveButton = navigation->navigationBar()->buttonFor(save);
        QVERIFY(saveButton);
        QCOMPARE(saveButton->text(), Strings::text("b_save"));
        QCOMPARE(navigation->navigationBar()->buttonFor(cancel)->text(), Strings::text("b_cancel"));
        QSignalSpy triggered(save, &BarButtonItem::triggered);
        QTest::mouseClick(saveButton, Qt::LeftButton);
        QCOMPARE(triggered.size(), 1);
        save->setEnabled(false);
        // The button is looked up again instead of using saveButton, so the check holds whether
        // the bar updates the widget or replaces it.
        QVERIFY(!navigation->navigationBar()->buttonFor(save)->isEnabled());
        // The application's look: bold 21 px title, accent-blue buttons, no shadow line.
        const NavigationBarAppearance& look = navigation->navigationBar()->appearance();
        QVERIFY(look.configured);
        QCOMPARE(look.titleFont.pixelSize(), 21);
        QCOMPARE(look.tint, AppColors::accentBlue());
        QCOMPARE(look.disabledAlpha, 0.3);
        QCOMPARE(look.highlightedAlpha, 0.7);
        // Bars made afterwards get the look without being told.
        NavigationBar later;
        QVERIFY(later.appearance().configured);
    }

    // A bar button whose press changes the bar (a push, Select becoming Done) outlives the
    // press: Qt still writes to it after clicked() returns, so the bar must not free it then.
    void buttonThatChangesTheBarOutlivesItsPress()
    {
        AppWindow window;
        auto* root = new Screen(QStringLiteral("root"));
        auto* next = new BarButtonItem(QStringLiteral("Next"), BarButtonItem::Style::Plain, root);
        root->navigationItem()->setRightBarButtonItem(next);
        auto* navigation = new QRNavigationController(root);
        window.setRootViewController(navigation);
        window.show();
        // QPointer turns null when the button is deleted, which is how the test tells a living
        // button from a freed one.
        QPointer<QToolButton> pressed = navigation->navigationBar()->buttonFor(next);
        QVERIFY(pressed);
        bool aliveAfterPush = false;
        // The handler runs inside mouseClick(), while the button is still handling its release.
        // The flag is taken right after the push, the moment at which a bar that deletes replaced
        // buttons at once would already have destroyed this one.
        connect(next, &BarButtonItem::triggered, navigation, [&] {
            navigation->pushViewController(new Screen(QStringLiteral("second")), false);
            aliveAfterPush = !pressed.isNull();
        });
        QTest::mouseClick(pressed, Qt::LeftButton);
        QVERIFY(aliveAfterPush);
        QCOMPARE(navigation->topViewController()->title(), QStringLiteral("second"));
        // The bar shows the items of the second screen now, so next has no button, even if the old
        // widget is still waiting to be freed.
        QVERIFY(!navigation->navigationBar()->buttonFor(next));
        // Gone once the press is over.
        QTRY_VERIFY(!pressed);
    }

    void fullScreenPresentationAndDismissal()
    {
        AppWindow window;
        auto* root = new Screen(QStringLiteral("root"));
        window.setRootViewController(root);
        window.show();
        g_events.clear();
        // The inner screen is watched, not its wrapper: it has to go when the presented stack
        // goes.
        QPointer<Screen> modal = new Screen(QStringLiteral("modal"));
        auto* wrapper = new QRNavigationController(modal);
        wrapper->setModalPresentationStyle(ViewController::ModalPresentationStyle::FullScreen);
        bool presented = false;
        // With instant animations the completion has run when present() returns, so the flag
        // captured by reference can be checked on the next line.
        root->present(wrapper, true, [&] { presented = true; });
        QVERIFY(presented);
        QCOMPARE(root->presentedViewController(), wrapper);
        // The wrapper was presented, not modal itself. A screen inside the stack still has to find
        // the presenting screen through its navigation controller.
        QCOMPARE(modal->presentingViewController(), root);
        QCOMPARE(wrapper->geometry(), window.rect());
        QCOMPARE(g_events, (QStringList{"modal.load", "root.willDisappear", "modal.willAppear",
                                        "root.didDisappear", "modal.didAppear"}));
        g_events.clear();
        bool dismissed = false;
        // Dismissing from inside the presented stack dismisses the presentation.
        modal->dismiss(true, [&] { dismissed = true; });
        QVERIFY(dismissed);
        QVERIFY(!root->presentedViewController());
        // The mirror image of the presentation: modal leaves first now, and root appears without
        // loading a second time.
        QCOMPARE(g_events, (QStringList{"modal.willDisappear", "root.willAppear",
                                        "modal.didDisappear", "root.didAppear"}));
        QTRY_VERIFY(!modal);
    }

    // A stack changed while its own presentation slides in (a code read from the first frame
    // pushes its page then) ends as it would have with no race: the new top has appeared, the
    // screen it covered went through the whole disappearance, whichever animation ends first.
    void stackChangedDuringItsPresentation_data()
    {
        // At 0 ms the push starts before the presentation has made any progress, at 150 ms it
        // falls into the slide. The instant push is complete while the presentation is still
        // running, so the two end in a different order than with an animated push.
        QTest::addColumn<bool>("animatedPush");
        QTest::addColumn<int>("pushAtMs");
        QTest::newRow("animated push at once") << true << 0;
        QTest::newRow("animated push halfway") << true << 150;
        QTest::newRow("instant push halfway") << false << 150;
    }

    void stackChangedDuringItsPresentation()
    {
        QFETCH(bool, animatedPush);
        QFETCH(int, pushAtMs);
        Animator::setInstant(false);
        // A failed check returns from the test at once, so the reset sits in a guard. It is
        // declared before the driver and the window and therefore runs after both are destroyed.
        const auto instantAgain = qScopeGuard([] { Animator::setInstant(true); });
        ManualAnimationDriver time;
        AppWindow window;
        auto* root = new Screen(QStringLiteral("root"));
        window.setRootViewController(root);
        window.show();
        auto* scanner = new Screen(QStringLiteral("scanner"));
        auto* navigation = new QRNavigationController(scanner);
        navigation->setNavigationBarHidden(true);
        root->present(navigation, true);
        // Time moves only through the driver here, so the push falls on the same point of the
        // slide in each run.
        time.advanceBy(pushAtMs);
        // Drops what the presentation has reported so far; the lists below hold only the calls
        // made from the push on.
        g_events.clear();
        auto* page = new Screen(QStringLiteral("page"));
        navigation->pushViewController(page, animatedPush);
        // Has to outlast both animations, because the checks below expect each of them to be
        // finished.
        time.advanceBy(1000);

        QCOMPARE(navigation->topViewController(), page);
        QVERIFY(navigation->isAppearing());
        QVERIFY(page->isAppearing());
        QVERIFY(page->isVisible());
        QVERIFY(!scanner->isAppearing());
        QVERIFY(!scanner->isVisible());
        // Which animation ends first depends on the row, and with it the order of calls across the
        // two screens. So each screen's calls are picked out and compared alone: for page the
        // pattern keeps page.load and drops scanner.willDisappear.
        const auto of = [](const QString& name) {
            return g_events.filter(QRegularExpression(QLatin1Char('^') + name + "\\."));
        };
        QCOMPARE(of("page"), (QStringList{"page.load", "page.willAppear", "page.didAppear"}));
        // A late scanner.didAppear, sent when the presentation ends although page already covers
        // the scanner, would make this list too long.
        QCOMPARE(of("scanner"), (QStringList{"scanner.willDisappear", "scanner.didDisappear"}));
    }

    void tabBarLook_data()
    {
        QTest::addColumn<QByteArray>("appearance");
        QTest::newRow("light") << QByteArray("light");
        QTest::newRow("dark") << QByteArray("dark");
    }

    void tabBarLook()
    {
        QFETCH(QByteArray, appearance);
        // Set before the bar is built and styled, so that whatever reads the variable on the way
        // sees the row's value.
        qputenv("GLIMMET_APPEARANCE", appearance);
        TabBar bar;
        // Parent of the items, which deletes them at the end of the test.
        QObject owner;
        auto* first = new TabBarItem(&owner);
        first->setTitle(QStringLiteral("Codes"));
        first->setImageName(QStringLiteral("ic_tabbar_codes"));
        auto* second = new TabBarItem(&owner);
        second->setTitle(QStringLiteral("Map"));
        second->setImageName(QStringLiteral("ic_tabbar_map"));
        bar.setItems({first, second});
        bar.setSelectedIndex(0);
        applyTabBarAppearance(&bar);
        applyTabBarAppearance(nullptr); // no bar, nothing to do

        const TabBarAppearance& look = bar.appearance();
        QVERIFY(look.configured);
        QCOMPARE(look.normalColor, QColor(204, 204, 204));
        QCOMPARE(look.selectedColor, QColor(247, 82, 142));
        QCOMPARE(look.normalFont.pixelSize(), 11);
        QCOMPARE(look.normalFont.weight(), QFont::Medium);
        QCOMPARE(look.selectedFont.pixelSize(), 11);
        QCOMPARE(look.selectedFont.weight(), QFont::DemiBold);
        QVERIFY(!look.showsShadowLine);
        const QColor background = appearance == "dark" ? QColor(Qt::black) : QColor(Qt::white);
        QCOMPARE(look.background(), background);

        // Drawn: opaque background up to the top edge (no shadow line), the selected item
        // in pink, the other in grey.
        bar.resize(390, TabBar::barHeight);
        // grab() paints the bar without it being shown. The item rectangles are used as image
        // coordinates below, which takes one image pixel per point.
        const QImage image = bar.grab().toImage();
        // At a width of 390 the samples are x = 0, 40 and so on up to 360, ten points along the
        // top row.
        for (int x = 0; x < image.width(); x += 40)
            QCOMPARE(image.pixelColor(x, 0), background);
        // One pixel of exactly this colour is enough: the edges of letters and icons are blended,
        // but fully covered pixels keep the colour. QRect counts bottom() and right() as part of
        // the area, hence the <= in both loops. rgb() leaves the alpha out of the comparison.
        const auto holds = [&image](const QRect& area, const QColor& color) {
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (image.pixelColor(x, y).rgb() == color.rgb())
                        return true;
            return false;
        };
        // Each item needs its own colour and nothing of the other's. The negative checks would
        // catch, say, a pink title under an icon left grey.
        QVERIFY(holds(bar.itemRect(0), look.selectedColor));
        QVERIFY(!holds(bar.itemRect(0), look.normalColor));
        QVERIFY(holds(bar.itemRect(1), look.normalColor));
        QVERIFY(!holds(bar.itemRect(1), look.selectedColor));
        qunsetenv("GLIMMET_APPEARANCE");
    }

    // A title fits between the bar's buttons: whole where it can, smaller down to a floor,
    // then elided; it never runs under a button.
    void titleFitsBetweenTheButtons_data()
    {
        // A title set in a smaller font still counts as whole; the column is false only where
        // letters have to be cut.
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("whole");
        QTest::newRow("German create, 390") << 390 << "Neuer QR-Code" << true;
        QTest::newRow("German create, 360") << 360 << "Neuer QR-Code" << true;
        QTest::newRow("short") << 360 << "Code" << true;
        QTest::newRow("too long for any size")
            << 360 << "Einstellungen der Adresssuche und der Kartenkacheln" << false;
    }
    void titleFitsBetweenTheButtons()
    {
        QFETCH(int, width);
        QFETCH(QString, title);
        QFETCH(bool, whole);
        AppWindow window;
        auto* root = new Screen(title);
        auto* cancel =
            new BarButtonItem(QStringLiteral("Abbrechen"), BarButtonItem::Style::Plain, root);
        auto* save = new BarButtonItem(QStringLiteral("Sichern"), BarButtonItem::Style::Done, root);
        root->navigationItem()->setLeftBarButtonItem(cancel);
        root->navigationItem()->setRightBarButtonItem(save);
        auto* navigation = new QRNavigationController(root);
        window.setRootViewController(navigation);
        window.resize(width, 640);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        NavigationBar* bar = navigation->navigationBar();
        // The room for the title depends on the buttons beside it, so layout requests still in the
        // queue are delivered before anything is measured.
        QCoreApplication::sendPostedEvents();
        FittingLabel* label = bar->titleLabel();
        QCOMPARE(label->text(), title);
        const QRect text = label->geometry();
        for (const BarButtonItem* item : {cancel, save}) {
            const QToolButton* button = bar->buttonFor(item);
            // The button's corner is mapped to the bar, so that its rectangle has the same origin
            // as the label's and the two can be intersected.
            const QRect drawn(button->mapTo(bar, QPoint(0, 0)), button->size());
            QVERIFY2(!drawn.intersects(text),
                     qPrintable(QStringLiteral("%1 under %2").arg(title, button->text())));
        }
        // The font and text after fitting, which are what gets drawn; text() keeps the full title
        // even when it is shown cut.
        const QFont font = label->shownFont();
        QVERIFY(QFontMetrics(font).horizontalAdvance(label->shownText()) <= label->width());
        QVERIFY(font.pixelSize() >= NavigationBar::minimumTitlePixelSize);
        if (whole) {
            QCOMPARE(label->shownText(), title);
        } else {
            // Cutting is the last resort: the font must be down at the floor before the text may
            // end in an ellipsis, U+2026.
            QCOMPARE(font.pixelSize(), NavigationBar::minimumTitlePixelSize);
            QVERIFY(label->shownText().endsWith(QChar(0x2026)));
        }
        // Where there is room, the title sits in the middle of the bar.
        if (title == QLatin1String("Code"))
            QVERIFY(std::abs(text.center().x() - width / 2) <= 1);
    }

    // A tab's title fits its tab, smaller where it must be.
    void tabTitlesFitTheirTabs_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("390") << 390;
        QTest::newRow("360") << 360;
    }
    void tabTitlesFitTheirTabs()
    {
        QFETCH(int, width);
        TabBar bar;
        QObject owner;
        QList<TabBarItem*> items;
        // Long words next to an empty title, whose text width of 0 must fit as well.
        for (const char* title : {"QR-Codes", "Strichcodes", "", "Karte", "Einstellungen"}) {
            auto* item = new TabBarItem(&owner);
            item->setTitle(QString::fromUtf8(title));
            items << item;
        }
        bar.setItems(items);
        applyTabBarAppearance(&bar);
        bar.resize(width, TabBar::barHeight);
        // The selected title has a heavier font, DemiBold instead of Medium, so the fit is checked
        // with the first tab selected and again with the last, which has the longest word.
        for (int selected : {0, 4}) {
            bar.setSelectedIndex(selected);
            for (int i = 0; i < items.size(); ++i) {
                const QString title = items[i]->title();
                const QFont font = bar.titleFont(i);
                // The title's rectangle must stay inside the tab, and the text inside that
                // rectangle; together the two checks keep a title out of the neighbouring tab.
                QVERIFY(bar.itemRect(i).contains(bar.titleRect(i)));
                QVERIFY2(
                    QFontMetrics(font).horizontalAdvance(title) <= bar.titleRect(i).width(),
                    qPrintable(QStringLiteral("%1 at %2 px").arg(title).arg(font.pixelSize())));
            }
        }
    }

    void darkAppearanceFollowsTheDesktop()
    {
        // The variable changes within one process, so a colour remembered from the first call
        // would fail the second comparison.
        qputenv("GLIMMET_APPEARANCE", "dark");
        QCOMPARE(AppColors::background(), QColor(Qt::black));
        qputenv("GLIMMET_APPEARANCE", "light");
        QCOMPARE(AppColors::background(), QColor(Qt::white));
        qunsetenv("GLIMMET_APPEARANCE");
    }
};

GLIMMET_TEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
