/*
 * Drives a popup wheel picker through real Qt input events and checks what it reports to its
 * delegate. A test builds a Fixture, which is a shown 390 x 844 window and a picker with one
 * column of three rows, the last preselected. The Recorder turns the delegate's callbacks into
 * strings, so one list comparison covers arguments, count and order together. Showing the picker
 * already produces reports, so tests interested in later steps clear the list first. Animations
 * are made instant for the whole run, which is why results can be compared straight after an
 * event.
 */
#include "Kit/Animation/Animator.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/ViewController.h"
#include "Kit/Popups/FQValuePicker.h"
#include "Kit/Popups/VKPopupView.h"
#include "support/GlimmetTest.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QWheelEvent>

namespace {

// Each callback appends one line, "select row component", "note row" or "finish [rows] [values]".
// Selecting row 1 in column 0 therefore reads "select 1 0", and an unexpected extra call shows up
// as an extra entry.
class Recorder : public FQValuePickerDelegate
{
public:
    QStringList calls;
    void valuePickerDidSelect(FQValuePicker*, int index, int component) override
    {
        calls << QStringLiteral("select %1 %2").arg(index).arg(component);
    }
    void valuePickerDidRequestNote(FQValuePicker*, int row) override
    {
        calls << QStringLiteral("note %1").arg(row);
    }
    void valuePickerDidFinish(FQValuePicker*, const QList<int>& indexes,
                              const QStringList& values) override
    {
        QStringList rows;
        for (int index : indexes)
            rows << QString::number(index);
        calls << QStringLiteral("finish [%1] [%2]").arg(rows.join(','), values.join(','));
    }
};

struct Fixture
{
    // Members are destroyed in reverse order: the recorder goes first, then the picker, then the
    // window. The picker thus outlives its delegate here and must not call it while being torn
    // down.
    AppWindow window;
    ViewController* root = new ViewController;
    FQValuePicker picker;
    Recorder recorder;
    Fixture()
    {
        window.resize(390, 844);
        window.setRootViewController(root);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        picker.setItems(
            {{QStringLiteral("Recent"), QStringLiteral("Oldest"), QStringLiteral("Type")}});
        // One entry per column, so this preselects row 2, "Type", in the only column. Being the
        // last row, it leaves room to turn in one direction only.
        picker.setSelectedIndexes({2});
        picker.setTitle(QStringLiteral("Sort"));
        picker.setDelegate(&recorder);
    }
    void closeByTappingTheBlur()
    {
        // The point (10, 10) is near the top left corner, clear of the centred panel that starts
        // at (45, 272), so the click lands on the background and closes the popup.
        QTest::mouseClick(picker.popup()->backgroundView(), Qt::LeftButton, {}, QPoint(10, 10));
    }
};

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table for the
// slot without that ending, which then runs once per row.
class TestFQValuePicker : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test. Without it, opening and closing would still
    // be in progress when the tests look at the result.
    void initTestCase() { Animator::setInstant(true); }

    void preselectionIsReportedAtShow()
    {
        Fixture f;
        f.picker.show();
        // Nobody has touched the wheel yet: show() itself reports the preselected row, first as a
        // selection and then as a request for its note.
        QCOMPARE(f.recorder.calls, (QStringList{"select 2 0", "note 2"}));
        QCOMPARE(f.picker.valuePicker()->selectedRow(0), 2);
        // Default start: a 30 x 30 square in the middle of the screen.
        QCOMPARE(f.picker.popup()->initialRect(), std::optional<QRect>(QRect(180, 407, 30, 30)));
        QCOMPARE(f.picker.popup()->blurStyle(), 2);
        // The panel is centred in the window: (390 - 300) / 2 = 45 and (844 - 300) / 2 = 272.
        QCOMPARE(f.picker.contentView()->geometry(), QRect(45, 272, 300, 300));
        // The two lines lie 16 above and 16 below the panel's middle at 150, framing a band 32
        // high around the chosen row.
        QCOMPARE(f.picker.topSeparator()->geometry(), QRect(0, 134, 300, 1));
        QCOMPARE(f.picker.bottomSeparator()->geometry(), QRect(0, 166, 300, 1));
    }

    void closingWithoutTurningReportsThePreselectedRow()
    {
        Fixture f;
        f.picker.show();
        f.recorder.calls.clear();
        f.closeByTappingTheBlur();
        // A finish is reported even though no row was changed, and it is the only report that
        // closing makes.
        QCOMPARE(f.recorder.calls, QStringList{"finish [2] [Type]"});
    }

    void draggingTheWheelReportsTheNewRow()
    {
        Fixture f;
        f.picker.show();
        f.recorder.calls.clear();
        PickerView* wheel = f.picker.valuePicker();
        // Pull the wheel down by two rows.
        QTest::mousePress(wheel, Qt::LeftButton, {}, QPoint(150, 150));
        // Eight moves of 8 pixels take the pointer from 150 to 214, 64 pixels in all, or two rows
        // of 32. Pulling down brings earlier rows to the centre, so row 2 gives way to row 0.
        for (int y = 158; y <= 214; y += 8)
            QTest::mouseMove(wheel, QPoint(150, y));
        QTest::mouseRelease(wheel, Qt::LeftButton, {}, QPoint(150, 214));
        // The exact comparison also demands that row 1, passed on the way, is not reported. Only
        // the row where the wheel comes to rest counts.
        QCOMPARE(f.recorder.calls, (QStringList{"select 0 0", "note 0"}));
        f.closeByTappingTheBlur();
        QCOMPARE(f.recorder.calls.last(), QStringLiteral("finish [0] [Recent]"));
    }

    void mouseWheelAndKeysTurnOneRowAtATime()
    {
        Fixture f;
        f.picker.show();
        f.recorder.calls.clear();
        PickerView* wheel = f.picker.valuePicker();
        // An angle delta of 120 is one notch of an ordinary mouse wheel. Positive means turned
        // away from the user, which here goes back from row 2 to row 1.
        QWheelEvent up(QPointF(150, 150), wheel->mapToGlobal(QPointF(150, 150)), QPoint(),
                       QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(wheel, &up);
        QCOMPARE(f.recorder.calls, (QStringList{"select 1 0", "note 1"}));
        QTest::keyClick(wheel, Qt::Key_Down);
        QCOMPARE(f.recorder.calls.mid(2), (QStringList{"select 2 0", "note 2"}));
        // At the end nothing turns and nothing is reported.
        QTest::keyClick(wheel, Qt::Key_Down);
        // Two entries from the wheel notch and two from the first Down key; the second Down key
        // must add none.
        QCOMPARE(f.recorder.calls.size(), 4);
    }

    // Rows sit on a drum, so the one drawn next to the centre is nearer than a row height.
    void clickingARowChoosesThatRow_data()
    {
        QTest::addColumn<int>("preselected");
        QTest::addColumn<int>("clicked");
        QTest::newRow("next") << 0 << 1;
        QTest::newRow("two on") << 0 << 2;
        QTest::newRow("back one") << 1 << 0;
        QTest::newRow("back two") << 2 << 0;
    }
    void clickingARowChoosesThatRow()
    {
        QFETCH(int, preselected);
        QFETCH(int, clicked);
        Fixture f;
        // Replaces the fixture's choice of row 2, and has to come before show(), which is when the
        // preselection is applied.
        f.picker.setSelectedIndexes({preselected});
        f.picker.show();
        f.recorder.calls.clear();
        PickerView* wheel = f.picker.valuePicker();
        // The wheel is asked where it draws the row instead of the test multiplying a row height,
        // because the drum squeezes rows together away from the centre.
        const QRect row = wheel->rowRect(clicked, 0);
        QVERIFY(!row.isEmpty());
        QTest::mouseClick(wheel, Qt::LeftButton, {}, row.center());
        QCOMPARE(wheel->selectedRow(0), clicked);
        QCOMPARE(f.recorder.calls, (QStringList{QStringLiteral("select %1 0").arg(clicked),
                                                QStringLiteral("note %1").arg(clicked)}));
    }

    // The wheel has the focus while shown: the window's keys turn it and close it, and the
    // focus goes back to the button that opened it.
    void keyboardTurnsAndClosesThePicker_data()
    {
        QTest::addColumn<int>("closingKey");
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter") << int(Qt::Key_Enter);
        QTest::newRow("escape") << int(Qt::Key_Escape);
    }
    void keyboardTurnsAndClosesThePicker()
    {
        QFETCH(int, closingKey);
        Fixture f;
        auto* opener = new QPushButton(QStringLiteral("Sort"), f.root);
        opener->show();
        // QApplication::focusWidget() is only meaningful while a window of the application is
        // active, so activation has to be complete before the focus is given and checked.
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        opener->setFocus();
        f.picker.show();
        QCOMPARE(QApplication::focusWidget(), f.picker.valuePicker());
        f.recorder.calls.clear();
        // Keys go to the window, not to the wheel, so that they reach whichever widget really
        // holds the focus.
        QTest::keyClick(f.window.windowHandle(), Qt::Key_Up);
        QTest::keyClick(f.window.windowHandle(), Qt::Key_Tab); // stays on the wheel
        QTest::keyClick(f.window.windowHandle(), Qt::Key_Up);
        // The second Up key arrives after Tab. Had Tab moved the focus away, the step from row 1
        // to row 0 would be absent here.
        QCOMPARE(f.recorder.calls, (QStringList{"select 1 0", "note 1", "select 0 0", "note 0"}));
        QTest::keyClick(f.window.windowHandle(), Qt::Key(closingKey));
        QCOMPARE(f.recorder.calls.last(), QStringLiteral("finish [0] [Recent]"));
        QVERIFY(!f.picker.popup()->isShown());
        QCOMPARE(QApplication::focusWidget(), opener);
    }

    // A key pressed while the panel still springs in closes it once it rests.
    void closingKeyDuringTheShowIsKept()
    {
        Fixture f;
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        Animator::setInstant(false);
        // The setting is shared by all tests, so it must be restored even when a failed check
        // returns early. Being declared after the fixture, the guard runs before the fixture is
        // destroyed.
        const auto instantAgain = qScopeGuard([] { Animator::setInstant(true); });
        f.picker.show();
        QVERIFY(f.picker.popup()->isShown());
        QTest::keyClick(f.window.windowHandle(), Qt::Key_Escape);
        // Runs the event loop while it polls, which lets the animation go on, and gives up after
        // three seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!f.picker.popup()->isShown(), 3000);
        QCOMPARE(f.recorder.calls.last(), QStringLiteral("finish [2] [Type]"));
    }

    void screenReadersSeeTheOptions()
    {
        Fixture f;
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.picker.show();
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(f.picker.valuePicker());
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        // The list takes its accessible name from the title given to the picker.
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Sort"));
        QCOMPARE(list->childCount(), 3);
        QStringList names;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface* option = list->child(i);
            QCOMPARE(option->role(), QAccessible::ListItem);
            QCOMPARE(list->indexOfChild(option), i);
            // Exactly one option may be selected, the preselected row 2.
            QCOMPARE(option->state().selected, i == 2);
            names << option->text(QAccessible::Name);
        }
        QCOMPARE(names, (QStringList{"Recent", "Oldest", "Type"}));
        // This compares pointers, so the list has to hand out the same interface object each time
        // a given child is requested.
        QCOMPARE(list->focusChild(), list->child(2));
        QVERIFY(list->focusChild()->state().focused);
        // Pressing an option turns the wheel to it.
        f.recorder.calls.clear();
        // Pressing goes from row 2 straight to row 0 and makes the same reports as a click would,
        // with nothing for row 1.
        list->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(f.recorder.calls, (QStringList{"select 0 0", "note 0"}));
        QCOMPARE(list->focusChild(), list->child(0));
    }

    void darkAppearanceDrawsADarkPanel_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void darkAppearanceDrawsADarkPanel()
    {
        QFETCH(bool, dark);
        Fixture f;
        // The palette is set before show(), so the panel is built with the appearance already in
        // place.
        f.window.setPalette(Appearance::palette(dark));
        f.picker.show();
        PickerView* wheel = f.picker.valuePicker();
        const QColor panel = Layer::of(f.picker.contentView())->backgroundColor();
        const QColor text = f.picker.titleColorForRow(wheel, 0, 0);
        if (dark) {
            QVERIFY2(panel.lightnessF() < 0.25, qPrintable(panel.name()));
            QCOMPARE(text, QColor(Qt::white));
        } else {
            QCOMPARE(panel, AppColors::gray());
            QCOMPARE(text, QColor(Qt::black));
        }
        // What is drawn: the panel's middle, beside the chosen row's text.
        const QImage shot = f.picker.contentView()->grab().toImage();
        const QColor corner = shot.pixelColor(shot.width() / 2, 30);
        // Comparing with the flag tests both directions: the dark panel must be below 0.3, and the
        // light one, a gray of about 0.5, must not be.
        QCOMPARE(corner.lightnessF() < 0.3, dark);
    }

    void secondShowRebuildsAndPreselectsAgain()
    {
        Fixture f;
        f.picker.show();
        // A QPointer turns null when its widget is deleted, which is how the end of this test can
        // tell that the first panel is gone.
        QPointer<QWidget> firstPanel = f.picker.contentView();
        // Moves to row 1 before closing, so that finding row 2 after the second show proves the
        // preselection was applied afresh and not carried over.
        QTest::keyClick(f.picker.valuePicker(), Qt::Key_Up);
        f.closeByTappingTheBlur();
        QVERIFY(!f.picker.contentView());
        f.recorder.calls.clear();
        f.picker.show(QRect(300, 40, 44, 44));
        QVERIFY(f.picker.contentView() != firstPanel.data());
        QCOMPARE(f.picker.valuePicker()->selectedRow(0), 2);
        QCOMPARE(f.recorder.calls, (QStringList{"select 2 0", "note 2"}));
        // A rectangle passed to show() replaces the default square in the middle of the screen.
        QCOMPARE(f.picker.popup()->initialRect(), std::optional<QRect>(QRect(300, 40, 44, 44)));
        // The closed panel was handed back by its popup and the picker let it go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The deferred deletions were just delivered by hand, because control does not return to
        // the event loop within this test.
        QVERIFY(!firstPanel);
    }

    void panelIsInThePlatformsGray()
    {
        Fixture f;
        f.picker.show();
        // 50 % white, where Qt::gray is 160.
        QCOMPARE(AppColors::gray(), QColor::fromRgbF(0.5f, 0.5f, 0.5f));
        // The tolerance still admits a colour rounded to 8 bits: 128 / 255 is 0.50196, off by less
        // than 0.002. Qt::gray, at 160 / 255 or about 0.63, fails.
        QVERIFY(std::abs(AppColors::gray().redF() - 0.5) < 0.002);
        QVERIFY(std::abs(AppColors::lightGray().redF() - 2.0 / 3) < 0.002);
        QCOMPARE(Layer::of(f.picker.contentView())->backgroundColor(), AppColors::gray());
        for (QWidget* line : {f.picker.topSeparator(), f.picker.bottomSeparator()}) {
            const QColor color = Layer::of(line)->backgroundColor();
            // rgb() ignores the alpha channel, so the lines' colour is compared here and their 30
            // % opacity separately below.
            QCOMPARE(color.rgb(), AppColors::gray().rgb());
            QVERIFY(std::abs(color.alphaF() - 0.3) < 0.01);
        }
    }

    void delegateDestroyedFirstIsForgotten()
    {
        Fixture f;
        auto* recorder = new Recorder;
        f.picker.setDelegate(recorder);
        f.picker.show();
        delete recorder;
        // Deleting the delegate must clear the picker's pointer by itself; nobody calls
        // setDelegate() again.
        QCOMPARE(f.picker.delegate(), nullptr);
        // Turning and closing both normally report to the delegate, so these two steps exercise
        // the picker with none set.
        QTest::keyClick(f.picker.valuePicker(), Qt::Key_Up);
        f.closeByTappingTheBlur();
        QVERIFY(!f.picker.popup()->isShown());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included below,
// after the definition.
GLIMMET_TEST_MAIN(TestFQValuePicker)
#include "tst_FQValuePicker.moc"
