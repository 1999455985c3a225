/*
 * Sends Escape to the running app and compares the class of the shown screen, and the number of
 * presented controllers, with what is expected. Most of it is table-driven: a row of
 * everyScreen_data holds an Opener that brings a fresh App to one screen, and everyScreen runs
 * that Opener, presses the key and checks both values. Three separate tests cover what a class
 * name can't show: what becomes of a cancelled code, a field that has the focus, and the open add
 * menu.
 */
#include "Controllers/QRCodeAddressTVC.h"
#include "Controllers/QRMapVC.h"
#include "Controllers/QRPermissionsTVC.h"
#include "Controllers/QRScannerVC.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "Views/QRCellTextField.h"
#include "support/GlimmetTest.h"
#include "support/ScreenTour.h"

#include <QKeyEvent>
#include <QLineEdit>

using ScreenTour::App;
using Opener = std::function<ViewController*(App&)>;
// Test data columns are stored by meta-type, so this std::function type has to be declared before
// addColumn and QFETCH can use it. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(Opener)

namespace {

// Escape as the keyboard sends it: to the focused control, or to the window.
void pressEscape(AppWindow& window)
{
    // A window's focusWidget() is the child that holds the focus or would get it back on
    // activation. When there is none, the window itself receives the key, so a screen that focuses
    // nothing can be tested too.
    QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
    QTest::keyClick(target, Qt::Key_Escape);
    // The tests read the shown screen as soon as this returns, so the settling is done here and
    // not by each caller.
    ScreenTour::settle();
}

} // namespace

// Escape on every screen: a pushed screen goes back, a presented page does what its Cancel
// does, the main tabs stay.
class TestEscape : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Strings::install();
        Settings::shared().setNextPromo(100);
    }

    void everyScreen_data()
    {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<QByteArray>("opened");
        QTest::addColumn<QByteArray>("after");
        // Counts presented controllers, not screens on a navigation stack. The style editor row
        // expects 1 because the code page below it stays presented; the permissions row expects 0
        // because it goes back to the settings tab, with nothing presented.
        QTest::addColumn<int>("presentedAfter");

        // The index is captured by value because the Opener runs later, in everyScreen, when this
        // function has already returned.
        const auto tab = [](int index) { return Opener([index](App& a) { return a.tab(index); }); };
        QTest::newRow("QR code list stays")
            << tab(0) << QByteArray("QRCodeListTVC") << QByteArray("QRCodeListTVC") << 0;
        QTest::newRow("barcode list stays")
            << tab(1) << QByteArray("QRCodeListTVC") << QByteArray("QRCodeListTVC") << 0;
        QTest::newRow("map stays") << tab(3) << QByteArray("QRMapVC") << QByteArray("QRMapVC") << 0;
        QTest::newRow("settings stay")
            << tab(4) << QByteArray("QRSettingsTVC") << QByteArray("QRSettingsTVC") << 0;
        QTest::newRow("permissions page goes back")
            << Opener([](App& a) { return a.permissions(); }) << QByteArray("QRPermissionsTVC")
            << QByteArray("QRSettingsTVC") << 0;
        QTest::newRow("code page in view mode closes") << Opener([](App& a) {
            return a.viewCode(ScreenTour::savedCode(QStringLiteral("viewed")));
        }) << QByteArray("QRCodeTVC") << QByteArray("QRCodeListTVC")
                                                       << 0;
        QTest::newRow("new code page cancels")
            << Opener([](App& a) { return a.newCode(); }) << QByteArray("QRCodeTVC")
            << QByteArray("QRCodeListTVC") << 0;
        QTest::newRow("style editor goes back")
            << Opener([](App& a) { return a.styleEditor(); }) << QByteArray("QRCodeCustomizeTVC")
            << QByteArray("QRCodeTVC") << 1;
        QTest::newRow("colour picker goes back")
            << Opener([](App& a) { return a.colorPicker(); })
            << QByteArray("ColorPickerViewController") << QByteArray("QRCodeCustomizeTVC") << 1;
        QTest::newRow("address editor goes back")
            << Opener([](App& a) { return a.addressEditor(); }) << QByteArray("QRCodeAddressTVC")
            << QByteArray("QRCodeTVC") << 1;
        QTest::newRow("scanner closes")
            << Opener([](App& a) { return a.scanner(); }) << QByteArray("QRScannerVC")
            << QByteArray("QRCodeListTVC") << 0;
        QTest::newRow("contact picker cancels")
            << Opener([](App& a) { return a.contactPicker(); }) << QByteArray("ContactPickerVC")
            << QByteArray("QRCodeTVC") << 1;
    }

    void everyScreen()
    {
        QFETCH(Opener, open);
        QFETCH(QByteArray, opened);
        QFETCH(QByteArray, after);
        QFETCH(int, presentedAfter);
        App app(QSize(360, 720));
        ViewController* screen = open(app);
        QVERIFY(screen);
        // Checked before the key is pressed, or a row could pass without its screen ever opening:
        // "scanner closes" expects QRCodeListTVC afterwards, which is also what the first tab
        // shows.
        QCOMPARE(QByteArray(app.shown()->metaObject()->className()), opened);
        pressEscape(app.window);
        QCOMPARE(QByteArray(app.shown()->metaObject()->className()), after);
        // Shows that Escape closed one level and no more. After the contact picker the count must
        // be 1: the picker is gone and the code page is still presented.
        QCOMPARE(app.window.presentedViewControllers().size(), presentedAfter);
    }

    void newCodeCancelledByEscapeIsNotKept()
    {
        App app(QSize(360, 720));
        QRCodeTVC* page = app.newCode();
        QVERIFY(page);
        // A weak pointer, so the test itself doesn't keep the code alive; with a shared one
        // expired() could never become true.
        const std::weak_ptr<Code> code = page->code();
        pressEscape(app.window);
        // Either outcome counts as not kept: the object is gone, or something still holds it but
        // it is marked deleted. expired() is asked first so that lock() isn't dereferenced when
        // null.
        QVERIFY(code.expired() || code.lock()->isDeleted());
    }

    void aFocusedFieldTakesEscapeFirst()
    {
        // Typing in a value field of a new code: Escape ends the typing and keeps the page;
        // the next one cancels it.
        App app(QSize(360, 720));
        QRCodeTVC* page = app.newCode();
        QVERIFY(page);
        // findChild sees only cells that already exist as widgets, so the layout is forced before
        // the search.
        page->tableView()->layoutIfNeeded();
        auto* cell = page->findChild<QRCellTextField*>();
        QVERIFY(cell);
        cell->beginEditing();
        // Taking the editor from the application's focus also proves that beginEditing() moved the
        // focus into a line edit; otherwise the cast gives null and the next check fails.
        auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(field);
        QTest::keyClicks(field, QStringLiteral("typed"));
        pressEscape(app.window);
        // Compares the pointer and not the class name: it must be the same page, not another of
        // its kind.
        QCOMPARE(app.shown(), page);
        QVERIFY(!field->hasFocus());
        pressEscape(app.window);
        QCOMPARE(app.window.presentedViewControllers().size(), 0);
    }

    void theAddMenuClosesFirst()
    {
        App app(QSize(360, 720));
        app.tab(0);
        app.tabs->onButtonAdd();
        // Without this check the test would also pass if the menu had never opened.
        QVERIFY(app.tabs->isAddMenuDisplayed());
        pressEscape(app.window);
        QVERIFY(!app.tabs->isAddMenuDisplayed());
        QCOMPARE(app.window.presentedViewControllers().size(), 0);
    }
};

GLIMMET_TEST_MAIN(TestEscape)
#include "tst_escape.moc"
