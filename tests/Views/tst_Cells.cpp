/*
 * Drives table cells with simulated mouse input and reads the result from their layers: background
 * colour, scale, shadow and corner radius. One group of tests covers how rows and cards look at
 * rest and while held, in light and dark. The other follows a press on a cell's inner view through
 * its gestures to the delegate, which hears of a tap only after a short delay. Animations are
 * instant for the whole class, except in the one test that watches a fade and then restores the
 * setting.
 */
#include "Kit/Animation/Animator.h"
#include "Kit/Animation/LayerAnimation.h"
#include "Kit/Controls/Label.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Gestures/GestureRecognizer.h"
#include "Kit/Gestures/LongPressGestureRecognizer.h"
#include "Kit/Gestures/TapGestureRecognizer.h"
#include "Kit/Table/TableView.h"
#include "Managers/RunAfter.h"
#include "Views/FKCellBasic.h"
#include "Views/FKCellMessage.h"
#include "Views/FQTableViewCell.h"
#include "Views/QRCellCodeItem.h"
#include "support/GlimmetTest.h"

#include <QElapsedTimer>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A pressable row: a card inset 8 points in the row.
class PressCell : public FQTableViewCell
{
public:
    // The heights add up to the 96 used when the tests resize the cell: 8 above, 80 for the inner
    // view, 8 below. Gestures and scaling apply to the view passed to setSubContentView, not to
    // the whole row.
    PressCell()
    {
        auto* layout = new QVBoxLayout(contentView());
        layout->setContentsMargins(8, 8, 8, 8);
        auto* inner = new QWidget;
        inner->setMinimumHeight(80);
        layout->addWidget(inner);
        setSubContentView(inner);
    }
};

class TapRecorder : public QObject, public FQTableViewCellDelegate
{
public:
    QList<qint64> taps; // milliseconds after `clock` started
    // Started on construction and restarted by the tests just before the input they time, so an
    // entry in taps measures from that input.
    QElapsedTimer clock;
    TapRecorder() { clock.start(); }
    void tableViewCellDidTap(FQTableViewCell*) override { taps << clock.elapsed(); }
};

// A card cell whose form has no view tagged 10.
class PlainItem : public QRCellCodeItem
{
public:
    // The form is only a layout, so the cell finds nothing to use as its card, and card() is
    // expected to be null.
    PlainItem()
        : QRCellCodeItem([](QWidget* content) { new QVBoxLayout(content); }, nullptr)
    {}
};

class OneCellSource : public TableViewDataSource
{
public:
    // Must be set, and its cell class registered with the table, before the table asks for its
    // row.
    QString identifier;
    int numberOfRows(TableView*, int) override { return 1; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& path) override
    {
        return table->dequeueReusableCell(identifier, path);
    }
};

// Reads the scale held by the layer. The widget's own geometry is not consulted.
qreal scaleOf(QWidget* view)
{
    return Layer::of(view)->scale();
}

// Waits for an action scheduled now with the cell's tap delay: a tap report the cell had
// scheduled before it comes first, so what the recorder holds then is all it will get.
void afterATapReportDelay()
{
    bool later = false;
    runAfter(FQTableViewCell::tapReportDelay, [&later] { later = true; });
    QTRY_VERIFY(later);
}

} // namespace

class TestCells : public QObject
{
    Q_OBJECT

private slots:
    // With instant animations a colour can be compared right after the event that changes it.
    void initTestCase() { Animator::setInstant(true); }

    void reuseIdentifiersAreClassNames()
    {
        QCOMPARE(FKCellBasic::reuseIdentifier(), QStringLiteral("FKCellBasic"));
        QCOMPARE(QRCellCodeItem::reuseIdentifier(), QStringLiteral("QRCellCodeItem"));
        QCOMPARE(FKCellMessage::reuseIdentifier(), QStringLiteral("FKCellMessage"));
    }

    void heldRowTurnsGreyAndBack_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    // The press goes to the title label, not to the cell, so this also shows that a press on a
    // child highlights the row. The colour at rest depends on the palette, while the held grey is
    // the same in both.
    void heldRowTurnsGreyAndBack()
    {
        QFETCH(bool, dark);
        TableView table;
        // Set before the table makes its cell, so the cell meets the right palette from the start.
        table.setPalette(Appearance::palette(dark));
        OneCellSource source;
        source.identifier = FKCellBasic::reuseIdentifier();
        table.registerCell<FKCellBasic>();
        table.setDataSource(&source);
        table.resize(375, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // Forces the layout now, so that the row exists when it is fetched on the next line.
        table.layoutIfNeeded();
        // The cast is unchecked. It holds because the only identifier the source asks for is
        // registered for FKCellBasic.
        auto* cell = static_cast<FKCellBasic*>(table.cellForRow({0, 0}));
        QVERIFY(cell->viewContainer() && cell->labelTitle() && cell->imageViewIcon());
        Layer* container = Layer::of(cell->viewContainer());
        const QColor rest = dark ? QColor(Qt::black) : QColor(Qt::white);
        QCOMPARE(container->backgroundColor(), rest);
        QTest::mousePress(cell->labelTitle(), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(container->backgroundColor(), QColor(238, 238, 238));
        QTest::mouseRelease(cell->labelTitle(), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(container->backgroundColor(), rest);
        // The icon is rounded to 0.22 of its height.
        QCOMPARE(Layer::of(cell->imageViewIcon())->cornerRadius(),
                 0.22 * cell->imageViewIcon()->height());
    }

    // The first call turns the cell grey without animation, the second starts the fade back. Right
    // after it the colour must still be grey: a jump to white would fail there, before the wait
    // for white begins.
    void animatedHighlightFades()
    {
        FKCellBasic cell;
        cell.resize(375, 56);
        cell.show();
        Animator::setInstant(false);
        cell.setHighlighted(true, false);
        cell.setHighlighted(false, true);
        Layer* container = Layer::of(cell.viewContainer());
        QCOMPARE(container->backgroundColor(), QColor(238, 238, 238));
        QTRY_COMPARE(container->backgroundColor(), QColor(Qt::white));
        // Put back for the tests that follow, which expect instant changes.
        Animator::setInstant(true);
    }

    void cardCellsDrawACardWhenTheyHaveOne()
    {
        QRCellCodeItem light;
        QVERIFY(light.card());
        QCOMPARE(Layer::of(light.card())->backgroundColor(), QColor(Qt::white));
        QCOMPARE(Layer::of(light.card())->shadowRadius(), 4.0);
        QCOMPARE(Layer::of(light.card())->shadowColor(), Appearance::cardShadow());
        QCOMPARE(Layer::of(light.viewSeparator())->backgroundColor(), QColor(Qt::transparent));
        QWidget dark;
        dark.setPalette(Appearance::palette(true));
        // Created as a child, so that it takes the dark palette from its parent, which also
        // deletes it.
        auto* darkCell = new QRCellCodeItem(&dark);
        QCOMPARE(Layer::of(darkCell->card())->backgroundColor(), QColor(28, 28, 30));
        // The container inside the card rests in the card's colour (a black one would hide
        // the card in the dark), turns grey while held and comes back to the card's colour;
        // the title reads on it.
        Layer* container = Layer::of(darkCell->viewContainer());
        QCOMPARE(container->backgroundColor(), QColor(28, 28, 30));
        darkCell->setHighlighted(true, false);
        QCOMPARE(container->backgroundColor(), QColor(238, 238, 238));
        darkCell->setHighlighted(false, false);
        QCOMPARE(container->backgroundColor(), QColor(28, 28, 30));
        // The titles differ with the palette: white on the dark card, black on the light one.
        QCOMPARE(darkCell->labelTitle()->textColor(), QColor(Qt::white));
        QCOMPARE(light.labelTitle()->textColor(), QColor(Qt::black));
        PlainItem plain;
        QVERIFY(!plain.card());
    }

    // Mouse events pass through the cell to whatever lies beneath, and it shows no selection.
    void messageCellTakesNoInput()
    {
        FKCellMessage cell;
        QVERIFY(cell.label());
        QCOMPARE(cell.label()->numberOfLines(), 0);
        QVERIFY(cell.testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(cell.selectionStyle(), TableViewCell::SelectionStyle::None);
    }

    void delegateInstallsExactlyOnePairOfGestures()
    {
        PressCell cell;
        TapRecorder recorder;
        // The argument is a null pointer that only carries a type: decltype turns it into the
        // target of the cast, so one lambda counts both kinds of recognizer.
        auto count = [&cell](auto* sample) {
            int n = 0;
            for (GestureRecognizer* r : GestureRecognizer::recognizers(cell.subContentView()))
                n += qobject_cast<decltype(sample)>(r) != nullptr;
            return n;
        };
        cell.setDelegate(&recorder);
        // The same delegate is set twice on purpose. A setter that only added gestures would leave
        // two pairs, and a tap would be reported twice.
        cell.setDelegate(&recorder);
        // An object dropped with deleteLater() exists until its DeferredDelete event is handled,
        // and no event loop runs here to do that. Handling such events by hand keeps replaced
        // recognizers out of the count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(count(static_cast<TapGestureRecognizer*>(nullptr)), 1);
        QCOMPARE(count(static_cast<LongPressGestureRecognizer*>(nullptr)), 1);
        cell.setDelegate(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(GestureRecognizer::recognizers(cell.subContentView()).isEmpty());
    }

    // A click passes through press and release at once, so the tap must be reported without the
    // long press taking part.
    void quickTapReportsOnceAndReturnsToFullSize()
    {
        PressCell cell;
        TapRecorder recorder;
        cell.setDelegate(&recorder);
        cell.resize(375, 96);
        cell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cell));
        QWidget* inner = cell.subContentView();
        recorder.clock.restart();
        QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(40, 40));
        // The list is read before the event loop runs again, so an entry here could only come from
        // a report made inside the click itself.
        QVERIFY(recorder.taps.isEmpty()); // reported a moment later, not at once
        QTRY_COMPARE(recorder.taps.size(), 1);
        // The tap must come no sooner than 25 milliseconds after the clock was restarted, just
        // before the click.
        QVERIFY(recorder.taps.first() >= 25);
        QCOMPARE(scaleOf(inner), 1.0);
        QTRY_VERIFY(!LayerAnimation::isPlaying(inner));
        // One report has arrived. Waiting another full delay shows that no second one follows it.
        afterATapReportDelay();
        QCOMPARE(recorder.taps.size(), 1);
    }

    void longPressReleasedOnTheViewReportsOnce()
    {
        PressCell cell;
        TapRecorder recorder;
        cell.setDelegate(&recorder);
        cell.resize(375, 96);
        cell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cell));
        QWidget* inner = cell.subContentView();
        QTest::mousePress(inner, Qt::LeftButton, {}, QPoint(40, 40));
        // The shrink to 0.92 marks the moment the long press is recognised. Releasing earlier
        // would test a quick tap instead.
        QTRY_COMPARE(scaleOf(inner), 0.92);
        // A move of two points across and one down stays inside the view, so the press must
        // survive it.
        QTest::mouseMove(inner, QPoint(42, 41));
        // Restarted here so that the delay is measured from the release and not from the start of
        // the hold.
        recorder.clock.restart();
        QTest::mouseRelease(inner, Qt::LeftButton, {}, QPoint(42, 41));
        QCOMPARE(scaleOf(inner), 1.0);
        QTRY_COMPARE(recorder.taps.size(), 1);
        QVERIFY(recorder.taps.first() >= 25);
        QTRY_VERIFY(!LayerAnimation::isPlaying(inner));
        afterATapReportDelay();
        QCOMPARE(recorder.taps.size(), 1);
    }

    void longPressLeavingTheViewReportsNothing()
    {
        PressCell cell;
        TapRecorder recorder;
        cell.setDelegate(&recorder);
        cell.resize(375, 96);
        cell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cell));
        QWidget* inner = cell.subContentView();
        QTest::mousePress(inner, Qt::LeftButton, {}, QPoint(40, 40));
        QTRY_COMPARE(scaleOf(inner), 0.92);
        // The inner view is 80 high, so y = 200 lies well below it. The scale must return to 1.0
        // on this move, while the button is still down.
        QTest::mouseMove(inner, QPoint(40, 200));
        QCOMPARE(scaleOf(inner), 1.0);
        QTest::mouseRelease(inner, Qt::LeftButton, {}, QPoint(40, 200));
        QTRY_VERIFY(!LayerAnimation::isPlaying(inner));
        // An empty list proves nothing until the time in which a report could arrive has passed.
        afterATapReportDelay();
        QVERIFY(recorder.taps.isEmpty());
        QCOMPARE(scaleOf(inner), 1.0);
    }

    // A cell without a delegate has nobody to report to, so a press must neither shrink it nor
    // start an animation.
    void noDelegateNoPress()
    {
        PressCell cell;
        cell.resize(375, 96);
        cell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cell));
        // Without a delegate the cell listens for no press at all.
        QVERIFY(GestureRecognizer::recognizers(cell.subContentView()).isEmpty());
        QTest::mousePress(cell.subContentView(), Qt::LeftButton, {}, QPoint(40, 40));
        QVERIFY(!LayerAnimation::isPlaying(cell.subContentView()));
        QCOMPARE(scaleOf(cell.subContentView()), 1.0);
        QTest::mouseRelease(cell.subContentView(), Qt::LeftButton, {}, QPoint(40, 40));
    }
};

GLIMMET_TEST_MAIN(TestCells)
#include "tst_Cells.moc"
