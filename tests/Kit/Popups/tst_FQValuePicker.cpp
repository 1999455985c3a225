/*
 * Shows a value picker in an app window and checks what it reports to its delegate, how it is laid
 * out and what it leaves behind when closed. Each test builds its own fixture, whose delegate
 * writes the callbacks as strings, so order and arguments are compared as one list. Showing or
 * turning reports a selection and then a note, while closing reports the final rows and values.
 * Tests of later steps first clear the calls that came from showing.
 */
#include "Kit/Animation/Animator.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/ViewController.h"
#include "Kit/Popups/FQValuePicker.h"
#include "Kit/Popups/VKPopupView.h"
#include "support/GlimmetTest.h"

#include <QTest>
#include <QWheelEvent>

namespace {

// Writes each callback as one entry, for example "select 2 0" for row 2 of component 0, or "finish
// [2] [Type]" for a close on that row.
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

// One component with three rows, of which row 2, Type, is preselected. Members are destroyed in
// reverse order, so the recorder goes before the picker that points to it, and the picker before
// the window.
struct Fixture
{
    AppWindow window;
    ViewController* root = new ViewController;
    FQValuePicker picker;
    Recorder recorder;
    Fixture()
    {
        // Expected positions in the tests derive from this size. The default start square, for
        // example, is at (390 - 30) / 2 = 180 and (844 - 30) / 2 = 407.
        window.resize(390, 844);
        window.setRootViewController(root);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        picker.setItems(
            {{QStringLiteral("Recent"), QStringLiteral("Oldest"), QStringLiteral("Type")}});
        picker.setSelectedIndexes({2});
        picker.setTitle(QStringLiteral("Sort"));
        picker.setDelegate(&recorder);
    }
    // Taps at (10, 10), well outside the panel, which begins at (45, 272). The tests finish a
    // picker this way.
    void closeByTappingTheBlur()
    {
        QTest::mouseClick(picker.popup()->backgroundView(), Qt::LeftButton, {}, QPoint(10, 10));
    }
};

} // namespace

class TestFQValuePicker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Animator::setInstant(true); }

    // Showing the picker is enough to report the preselected row, before any input.
    void preselectionIsReportedAtShow()
    {
        Fixture f;
        f.picker.show();
        QCOMPARE(f.recorder.calls, (QStringList{"select 2 0", "note 2"}));
        QCOMPARE(f.picker.valuePicker()->selectedRow(0), 2);
        // Default start: a 30 x 30 square in the middle of the screen.
        QCOMPARE(f.picker.popup()->initialRect(), std::optional<QRect>(QRect(180, 407, 30, 30)));
        QCOMPARE(f.picker.popup()->blurStyle(), 2);
        // A 300 x 300 panel in the middle of the window: (390 - 300) / 2 = 45 and (844 - 300) / 2
        // = 272.
        QCOMPARE(f.picker.contentView()->geometry(), QRect(45, 272, 300, 300));
        // Both lines are placed in the panel's own coordinates. They are 32 apart and frame its
        // middle at 150, where the selected row sits.
        QCOMPARE(f.picker.topSeparator()->geometry(), QRect(0, 134, 300, 1));
        QCOMPARE(f.picker.bottomSeparator()->geometry(), QRect(0, 166, 300, 1));
    }

    void closingWithoutTurningReportsThePreselectedRow()
    {
        Fixture f;
        f.picker.show();
        f.recorder.calls.clear();
        f.closeByTappingTheBlur();
        QCOMPARE(f.recorder.calls, QStringList{"finish [2] [Type]"});
    }

    // The drag covers 214 - 150 = 64 points, two rows of 32, and pulling down goes back from row 2
    // to row 0. Row 1, passed on the way, must not be reported.
    void draggingTheWheelReportsTheNewRow()
    {
        Fixture f;
        f.picker.show();
        f.recorder.calls.clear();
        PickerView* wheel = f.picker.valuePicker();
        // Pull the wheel down by two rows.
        QTest::mousePress(wheel, Qt::LeftButton, {}, QPoint(150, 150));
        for (int y = 158; y <= 214; y += 8)
            QTest::mouseMove(wheel, QPoint(150, y));
        // Released where the last move ended, so the release adds no distance of its own.
        QTest::mouseRelease(wheel, Qt::LeftButton, {}, QPoint(150, 214));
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
        // An angle of 120 is one notch of an ordinary mouse wheel. A positive one turns back a
        // row, here from 2 to 1.
        QWheelEvent up(QPointF(150, 150), wheel->mapToGlobal(QPointF(150, 150)), QPoint(),
                       QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(wheel, &up);
        QCOMPARE(f.recorder.calls, (QStringList{"select 1 0", "note 1"}));
        QTest::keyClick(wheel, Qt::Key_Down);
        QCOMPARE(f.recorder.calls.mid(2), (QStringList{"select 2 0", "note 2"}));
        // At the end nothing turns and nothing is reported.
        QTest::keyClick(wheel, Qt::Key_Down);
        // Two turns with two calls each make four, so the second Down added none.
        QCOMPARE(f.recorder.calls.size(), 4);
    }

    // Closing drops the panel, and the next show builds another. It starts again from the
    // preselected row 2, not from row 1, where the user left the wheel.
    void secondShowRebuildsAndPreselectsAgain()
    {
        Fixture f;
        f.picker.show();
        QPointer<QWidget> firstPanel = f.picker.contentView();
        QTest::keyClick(f.picker.valuePicker(), Qt::Key_Up);
        f.closeByTappingTheBlur();
        QVERIFY(!f.picker.contentView());
        f.recorder.calls.clear();
        f.picker.show(QRect(300, 40, 44, 44));
        QVERIFY(f.picker.contentView() != firstPanel.data());
        QCOMPARE(f.picker.valuePicker()->selectedRow(0), 2);
        QCOMPARE(f.recorder.calls, (QStringList{"select 2 0", "note 2"}));
        QCOMPARE(f.picker.popup()->initialRect(), std::optional<QRect>(QRect(300, 40, 44, 44)));
        // The closed panel was handed back by its popup and the picker let it go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The pointer becomes null only when the pending deleteLater has been carried out, which
        // the line above forces without running an event loop.
        QVERIFY(!firstPanel);
    }

    void panelIsInThePlatformsGray()
    {
        Fixture f;
        f.picker.show();
        // 50 % white, where Qt::gray is 160.
        QCOMPARE(AppColors::gray(), QColor::fromRgbF(0.5f, 0.5f, 0.5f));
        QVERIFY(std::abs(AppColors::gray().redF() - 0.5) < 0.002);
        QVERIFY(std::abs(AppColors::lightGray().redF() - 2.0 / 3) < 0.002);
        QCOMPARE(Layer::of(f.picker.contentView())->backgroundColor(), AppColors::gray());
        for (QWidget* line : {f.picker.topSeparator(), f.picker.bottomSeparator()}) {
            // The line has the panel's grey at 30 % opacity. rgb() leaves the alpha out, so colour
            // and opacity are checked apart.
            const QColor color = Layer::of(line)->backgroundColor();
            QCOMPARE(color.rgb(), AppColors::gray().rgb());
            QVERIFY(std::abs(color.alphaF() - 0.3) < 0.01);
        }
    }

    // A deleted delegate must not be called. Turning and closing still have to work with nobody
    // listening.
    void delegateDestroyedFirstIsForgotten()
    {
        Fixture f;
        auto* recorder = new Recorder;
        f.picker.setDelegate(recorder);
        f.picker.show();
        delete recorder;
        // No setDelegate call came in between, so the picker has to notice the recorder's end by
        // itself.
        QCOMPARE(f.picker.delegate(), nullptr);
        QTest::keyClick(f.picker.valuePicker(), Qt::Key_Up);
        f.closeByTappingTheBlur();
        QVERIFY(!f.picker.popup()->isShown());
    }
};

GLIMMET_TEST_MAIN(TestFQValuePicker)
#include "tst_FQValuePicker.moc"
