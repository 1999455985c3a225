/*
 * Checks the scroll indicator laid over a table: where it sits, when it shows and fades, how long
 * its thumb is and when it stays away. Each test builds a Table, which is filled and laid out
 * before its constructor ends. Tests that depend on time create a ManualAnimationDriver before the
 * table and step it by hand, with instant animation off, so that a fade can be caught halfway.
 */
#include "Kit/Animation/Animator.h"
#include "Kit/Table/ScrollIndicator.h"
#include "Kit/Table/TableView.h"
#include "Kit/Table/TableViewCell.h"
#include "fakes/Kit/Animation/ManualAnimationDriver.h"
#include "support/GlimmetTest.h"

#include <QScrollBar>
#include <QTest>

namespace {

class Rows : public TableViewDataSource
{
public:
    int rows = 100;
    int numberOfSections(TableView*) override { return 1; }
    int numberOfRows(TableView*, int) override { return rows; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& indexPath) override
    {
        return table->dequeueReusableCell(QStringLiteral("Row"), indexPath);
    }
};

struct Table
{
    // Declared before the table, so it is destroyed after it and the table never outlives its data
    // source.
    Rows rows;
    TableView table;

    explicit Table(int count)
    {
        rows.rows = count;
        table.registerCell<TableViewCell>(QStringLiteral("Row"));
        table.setRowHeight(44);
        table.setDataSource(&rows);
        table.resize(360, 400);
        table.show();
        // Lays the rows out now instead of waiting for the event loop, so the scroll range is
        // ready for the test.
        table.layoutIfNeeded();
    }

    ScrollIndicator* indicator() const { return ScrollIndicator::of(&table); }
};

} // namespace

class TestScrollIndicator : public QObject
{
    Q_OBJECT

private slots:
    void init() { Animator::setInstant(false); }
    // Runs after a failed test too, so instant animation is back on whatever happened.
    void cleanup() { Animator::setInstant(true); }

    void drawnOverTheContentTakingNoWidth()
    {
        Table t(100);
        ScrollIndicator* indicator = t.indicator();
        QVERIFY(indicator);
        // Attaching again returns the indicator already there; a second one is not stacked on top.
        QCOMPARE(ScrollIndicator::attach(&t.table), indicator);
        QVERIFY(!t.table.verticalScrollBar()->isVisible());
        QVERIFY(!t.table.horizontalScrollBar()->isVisible());
        QCOMPARE(t.table.viewport()->width(), t.table.width());
        // A thin strip at the right edge of the rows; taps go through it.
        QCOMPARE(indicator->geometry().right(), t.table.viewport()->geometry().right());
        QVERIFY(indicator->width() <= 10);
        QVERIFY(indicator->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(!indicator->isVisible());
    }

    void showsWhileScrollingThenFades()
    {
        ManualAnimationDriver clock;
        Table t(100);
        ScrollIndicator* indicator = t.indicator();
        QVERIFY(!indicator->isVisible());

        t.table.setContentOffset(400);
        QVERIFY(indicator->isVisible());
        QCOMPARE(indicator->opacity(), 1.0);
        // Still scrolling a little later: shown in full again, the fade starts over.
        clock.advanceBy(ScrollIndicator::fadeMs / 2);
        t.table.setContentOffset(800);
        clock.advanceBy(ScrollIndicator::fadeMs / 2);
        // A whole fadeMs has passed since the first scroll but only half since the second, so full
        // opacity proves the second one started the count again.
        QCOMPARE(indicator->opacity(), 1.0);
        // After the hold it fades, and is gone at the end.
        clock.advanceBy(ScrollIndicator::fadeMs * 3 / 10);
        // Now 0.5 + 0.3 = 0.8 of fadeMs after the last scroll: past the hold, short of the end.
        QVERIFY(indicator->opacity() > 0.0 && indicator->opacity() < 1.0);
        clock.advanceBy(ScrollIndicator::fadeMs);
        QCOMPARE(indicator->opacity(), 0.0);
        QVERIFY(!indicator->isVisible());
    }

    void thumbFollowsTheOffsetAndTheContentsLength()
    {
        ManualAnimationDriver clock;
        Table t(100);
        ScrollIndicator* indicator = t.indicator();
        QScrollBar* bar = t.table.verticalScrollBar();
        t.table.setContentOffset(0);
        bar->setValue(bar->minimum());
        const QRectF top = indicator->thumbRect();
        QCOMPARE(top.top(), qreal(ScrollIndicator::edgeInset));
        // 400 of 4400 px in view: the thumb is about a tenth of the track, never below the
        // minimum.
        QVERIFY(top.height() >= ScrollIndicator::minimumThumb);
        // One eleventh is well below this quarter; the loose bound leaves room for the minimum
        // length to apply.
        QVERIFY(top.height() < indicator->height() / 4.0);
        bar->setValue(bar->maximum());
        const QRectF bottom = indicator->thumbRect();
        // QRectF's bottom is top plus height, without the 1 px difference of QRect, so the inset
        // is compared as it is.
        QCOMPARE(bottom.bottom(), indicator->height() - qreal(ScrollIndicator::edgeInset));
        QCOMPARE(bottom.height(), top.height());
    }

    void contentThatFitsShowsNoIndicator()
    {
        ManualAnimationDriver clock;
        // 3 rows of 44 px make 132 px in a view of 400, so there is nothing to scroll even when an
        // offset is asked for.
        Table t(3);
        t.table.setContentOffset(10);
        t.table.verticalScrollBar()->setValue(0);
        QVERIFY(t.indicator()->thumbRect().isEmpty());
        QVERIFY(!t.indicator()->isVisible());
        // Rows taken away while it shows: it goes at once.
        Table long_(100);
        long_.table.setContentOffset(400);
        QVERIFY(long_.indicator()->isVisible());
        long_.rows.rows = 2;
        long_.table.reloadData();
        long_.table.layoutIfNeeded();
        // The clock has not moved since the scroll, so the indicator was hidden by the reload and
        // did not just fade out.
        QVERIFY(!long_.indicator()->isVisible());
    }
};

GLIMMET_TEST_MAIN(TestScrollIndicator)
#include "tst_ScrollIndicator.moc"
