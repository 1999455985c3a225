/*
 * Tests the table view on cell reuse, measured heights, selection, partial reloads, headers,
 * appearance and the lifetime of its data source. Source plays both data source and delegate, and
 * Fixture joins it to a table of 320 by 480. A test sets the source's rows, texts and heights
 * first and then calls show, because the first layout reads them; later changes reach the table
 * through a reload. Animation is instant throughout, so checks can follow straight after a call.
 */
#include "Kit/Animation/Animator.h"
#include "Kit/Controls/Label.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Table/TableView.h"
#include "Kit/Table/TableViewController.h"
#include "support/GlimmetTest.h"

#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A self-sizing row: one label whose text sets the height.
class TextCell : public TableViewCell
{
public:
    TextCell()
    {
        auto* layout = new QVBoxLayout(contentView());
        // The top and bottom margins add 16 px to the label's height.
        layout->setContentsMargins(16, 8, 16, 8);
        label = new Label;
        // Zero lifts the limit on lines, so long text wraps and makes the row taller.
        label->setNumberOfLines(0);
        layout->addWidget(label);
    }
    // The tests register TextCell without giving a name, so cells have to be dequeued under this
    // one.
    static QString reuseIdentifier() { return QStringLiteral("TextCell"); }
    Label* label;
};

class Source : public TableViewDataSource, public TableViewDelegate
{
public:
    // One entry for each section, holding its number of rows: {2, 3} means two sections with two
    // and three rows.
    QList<int> rows{100000};
    qreal fixedHeight = TableView::automaticDimension;
    int configured = 0;
    QList<IndexPath> selections;
    QStringList headerTitles;
    // Replaced by tests that need other texts; the default gives "Row 0.5" for row 5 of section 0.
    std::function<QString(const IndexPath&)> text = [](const IndexPath& p) {
        return QStringLiteral("Row %1.%2").arg(p.section).arg(p.row);
    };

    int numberOfSections(TableView*) override { return int(rows.size()); }
    int numberOfRows(TableView*, int section) override { return rows[section]; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& path) override
    {
        ++configured;
        // The cast holds because TextCell is the only class registered under this identifier.
        auto* cell =
            static_cast<TextCell*>(table->dequeueReusableCell(TextCell::reuseIdentifier(), path));
        // Set on every call, since a reused cell still carries the text of the row it showed
        // before.
        cell->label->setText(text(path));
        return cell;
    }
    QString titleForHeader(TableView*, int section) override
    {
        // There may be fewer titles than sections; the sections past the end of the list get an
        // empty title.
        return section < headerTitles.size() ? headerTitles[section] : QString();
    }
    qreal heightForRow(TableView* table, const IndexPath& path) override
    {
        // Any negative height, automaticDimension included, passes the question on to the base
        // class; zero and above are used as fixed heights.
        return fixedHeight >= 0 ? fixedHeight : TableViewDelegate::heightForRow(table, path);
    }
    void didSelectRow(TableView*, const IndexPath& path) override { selections << path; }
};

struct Fixture
{
    // Declared before the table, so the table is destroyed first, while its source still exists.
    Source source;
    TableView table;
    Fixture()
    {
        table.registerCell<TextCell>();
        table.resize(320, 480);
        table.setDataSource(&source);
        table.setDelegate(&source);
    }
    void show()
    {
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // Forces the layout, so cells and row rectangles can be read as soon as show returns.
        table.layoutIfNeeded();
    }
};

} // namespace

class TestTableView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Animator::setInstant(true); }

    void longTableKeepsFewLiveCells_data()
    {
        QTest::addColumn<qreal>("fixedHeight");
        QTest::newRow("self-sizing") << qreal(TableView::automaticDimension);
        QTest::newRow("fixed 50") << qreal(50);
    }
    void longTableKeepsFewLiveCells()
    {
        QFETCH(qreal, fixedHeight);
        Fixture f;
        f.source.fixedHeight = fixedHeight;
        f.show();
        // Live cells: what fits the viewport and its margins, whatever the row count.
        const int rowHeight = f.table.visibleCells().first()->height();
        // Rows that fit the viewport with a live margin above and below, plus 2 for rows cut at
        // the edges. With a margin of 100, say, rows of 50 px would give 680 / 50 + 2 = 15.
        const int bound = (480 + 2 * TableView::liveMargin) / rowHeight + 2;
        QVERIFY(f.table.liveCellCount() > 0);
        QVERIFY2(f.table.liveCellCount() <= bound,
                 qPrintable(QString::number(f.table.liveCellCount())));
        // Scroll through a stretch of the table: cells are reused, not made anew.
        QScrollBar* bar = f.table.verticalScrollBar();
        // 200 steps of 37 px cover 7400 px, or 148 rows of 50 px; without reuse about that many
        // cells would be made.
        for (int step = 0; step < 200; ++step)
            bar->setValue(bar->value() + 37);
        QVERIFY(f.table.liveCellCount() <= bound);
        // Counts cells ever made, not just those alive now, so cells thrown away and replaced
        // would show up here.
        QVERIFY2(f.table.createdCellCount() <= bound + 2,
                 qPrintable(QString::number(f.table.createdCellCount())));
        // Jump far down: the rows shown are the rows at that offset, in order.
        bar->setValue(bar->maximum() / 2);
        const QList<IndexPath> rows = f.table.indexPathsForVisibleRows();
        QVERIFY(!rows.isEmpty());
        // Half of 100000 rows lies near row 50000; the low limit leaves room for heights that are
        // still estimates.
        QVERIFY(rows.first().row > 1000);
        for (int i = 1; i < rows.size(); ++i)
            QCOMPARE(rows[i].row, rows[i - 1].row + 1);
        // Each live cell shows its own row, stacked without gaps.
        const QList<TableViewCell*> cells = f.table.visibleCells();
        for (int i = 0; i < cells.size(); ++i) {
            auto* cell = static_cast<TextCell*>(cells[i]);
            // Pairs cell i with index path i, so both lists must run in the same order, from the
            // top down.
            QCOMPARE(cell->label->text(), QStringLiteral("Row 0.%1").arg(rows[i].row));
            // QRect's bottom is top + height - 1: a 50 px row at 0 ends at 49 and the next one
            // starts at 50.
            if (i > 0)
                QCOMPARE(cell->geometry().top(), cells[i - 1]->geometry().bottom() + 1);
        }
        QVERIFY(f.table.liveCellCount() <= bound);
    }

    void selfSizingRowsTakeTheirContentHeight()
    {
        Fixture f;
        f.source.rows = {3};
        f.source.text = [](const IndexPath& p) {
            return p.row == 1 ? QStringLiteral("one two three four five six seven eight nine ten "
                                               "eleven twelve thirteen fourteen fifteen sixteen")
                              : QStringLiteral("short");
        };
        f.table.setContentInsets(QMargins(0, 4, 0, 4));
        f.show();
        const QRect r0 = f.table.rectForRow({0, 0});
        const QRect r1 = f.table.rectForRow({0, 1});
        // The first row starts below the top inset of 4.
        QCOMPARE(r0.top(), 4);
        // The 10 px on top make sure that the long text really took another line.
        QVERIFY2(r1.height() > r0.height() + 10,
                 qPrintable(QStringLiteral("%1 vs %2").arg(r1.height()).arg(r0.height())));
        QCOMPARE(r1.top(), r0.bottom() + 1);
        // The live cell must have the height that the table's own layout gives for the row.
        QCOMPARE(f.table.cellForRow({0, 1})->height(), r1.height());
    }

    void widthChangeRemeasuresRows()
    {
        Fixture f;
        f.source.rows = {1};
        f.source.text = [](const IndexPath&) {
            return QStringLiteral("a long line of words that wraps on a narrow table and does "
                                  "not on a wide one");
        };
        f.show();
        // Measured at a width of 320, where the text wraps. The wider table must drop this height
        // and measure again, or the last check would find it unchanged.
        const int narrow = f.table.rectForRow({0, 0}).height();
        f.table.resize(1200, 480);
        f.table.layoutIfNeeded();
        QVERIFY(f.table.rectForRow({0, 0}).height() < narrow);
    }

    void clickSelectsAndDeselectFades()
    {
        Fixture f;
        f.source.rows = {5};
        f.source.fixedHeight = 44;
        f.show();
        TableViewCell* cell = f.table.cellForRow({0, 2});
        QVERIFY(cell);
        // The press lands on the cell's content view, a child, and still has to reach the table.
        // It only highlights; the selection comes with the release.
        QTest::mousePress(cell->contentView(), Qt::LeftButton, {}, QPoint(30, 20));
        QVERIFY(cell->isHighlighted());
        QTest::mouseRelease(cell->contentView(), Qt::LeftButton, {}, QPoint(30, 20));
        QCOMPARE(f.source.selections, (QList<IndexPath>{IndexPath{0, 2}}));
        QCOMPARE(f.table.indexPathForSelectedRow(), std::optional<IndexPath>(IndexPath{0, 2}));
        QVERIFY(cell->isSelected());
        QVERIFY(!cell->isHighlighted());
        f.table.deselectRow({0, 2}, true);
        QVERIFY(!cell->isSelected());
        QVERIFY(!f.table.indexPathForSelectedRow());
        // A press that slides away selects nothing.
        TableViewCell* other = f.table.cellForRow({0, 3});
        QTest::mousePress(other->contentView(), Qt::LeftButton, {}, QPoint(30, 20));
        // 40 px down, from 20 to 60, which is beyond the bottom edge of a 44 px row.
        QTest::mouseMove(other->contentView(), QPoint(30, 60));
        QTest::mouseRelease(other->contentView(), Qt::LeftButton, {}, QPoint(30, 60));
        // The one entry is the earlier selection of row 2.
        QCOMPARE(f.source.selections.size(), 1);
    }

    void reloadSectionsKeepsOtherSectionsCells()
    {
        Fixture f;
        f.source.rows = {2, 2};
        f.source.fixedHeight = 44;
        f.source.headerTitles = {QStringLiteral("First"), QStringLiteral("Second")};
        f.show();
        // Held as a pointer, so the later comparison asks for the very same cell object, not one
        // that looks alike.
        TableViewCell* kept = f.table.cellForRow({0, 1});
        QVERIFY(f.table.headerView(0));
        QVERIFY(f.table.headerView(1));
        QVERIFY(f.table.headerView(0)->height() > 0);
        f.source.rows = {2, 3};
        // The new text applies to both sections, but only section 1 is reloaded. Section 0 keeping
        // "Row 0.1" therefore shows that its cells were not filled in again.
        f.source.text = [](const IndexPath& p) { return QStringLiteral("new %1").arg(p.row); };
        f.table.reloadSections({1}, TableView::RowAnimation::Fade);
        QCOMPARE(f.table.numberOfRows(1), 3);
        QCOMPARE(f.table.cellForRow({0, 1}), kept);
        QCOMPARE(static_cast<TextCell*>(f.table.cellForRow({1, 2}))->label->text(),
                 QStringLiteral("new 2"));
        QCOMPARE(static_cast<TextCell*>(kept)->label->text(), QStringLiteral("Row 0.1"));
        f.table.reloadData();
        // A full reload does ask for section 0 again, so the new text appears there as well.
        QCOMPARE(static_cast<TextCell*>(f.table.cellForRow({0, 1}))->label->text(),
                 QStringLiteral("new 1"));
    }

    void rowsInViewKeepTheirPlaceWhenRowsAboveAreMeasured()
    {
        Fixture f;
        f.source.rows = {1000};
        // Real rows are much taller than the estimate.
        f.source.text = [](const IndexPath& p) {
            return QStringLiteral("%1\nsecond line\nthird line").arg(p.row);
        };
        f.show();
        QScrollBar* bar = f.table.verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        // The fourth row in view, so there must be at least four, and it has to stay in view
        // through the scroll below.
        const IndexPath top = f.table.indexPathsForVisibleRows().at(3);
        const int screenY = f.table.cellForRow(top)->geometry().top();
        // Scrolling up a little brings unmeasured rows in above; the row stays put on
        // screen apart from the scroll distance itself.
        bar->setValue(bar->value() - 30);
        // Moving the bar back by 30 moves rows down by 30: a row at 200 must end at 230. If a row
        // above turns out 20 px taller than estimated, the offset has to grow by the same 20, or
        // this row would jump.
        QCOMPARE(f.table.cellForRow(top)->geometry().top(), screenY + 30);
    }

    void tableHeaderAndInsetsOffsetTheRows()
    {
        Fixture f;
        f.source.rows = {3};
        f.source.fixedHeight = 40;
        auto* header = new QWidget;
        header->setFixedHeight(56);
        f.table.setTableHeaderView(header);
        f.table.setContentInsets(QMargins(0, 4, 0, 4));
        f.show();
        // The header comes after the top inset and takes the table's full width; its own fixed
        // height is kept.
        QCOMPARE(header->geometry(), QRect(0, 4, 320, 56));
        // 4 of inset + 56 of header = 60.
        QCOMPARE(f.table.cellForRow({0, 0})->geometry().top(), 60);
        // Top inset, header, three rows of 40 and bottom inset: 184 in all.
        QCOMPARE(f.table.contentHeight(), 4 + 56 + 120 + 4.0);
        // 45 px below the start of the rows is past the first row's 40, so it falls in row 1.
        QCOMPARE(f.table.indexPathForRowAt(QPoint(10, 60 + 45)),
                 std::optional<IndexPath>(IndexPath{0, 1}));
    }

    // A section title reads in the table's appearance, and follows it when it changes: light
    // grey on the dark window, dark grey on the light one.
    void sectionTitlesTakeTheTablesAppearance()
    {
        Fixture f;
        f.source.rows = {2, 2};
        f.source.fixedHeight = 40;
        f.source.headerTitles = {QStringLiteral("First"), QStringLiteral("Second")};
        f.table.setPalette(Appearance::palette(true));
        f.show();
        const QList<Label*> titles = f.table.findChildren<Label*>(QStringLiteral("sectionTitle"));
        // Checked before the loops, which would pass without testing anything on an empty list.
        QCOMPARE(titles.size(), 2);
        for (Label* title : titles)
            QVERIFY2(title->textColor().lightness() > 180, qPrintable(title->textColor().name()));
        // The labels found above are used again, so the existing titles must change colour in
        // place.
        f.table.setPalette(Appearance::palette(false));
        for (Label* title : titles)
            QVERIFY2(title->textColor().lightness() < 100, qPrintable(title->textColor().name()));
    }

    void dataSourceAndDelegateDestroyedFirstAreForgotten()
    {
        TableView table;
        table.registerCell<TextCell>();
        table.resize(320, 480);
        // Made on the heap and without Fixture, because here the source has to go before the
        // table.
        auto* source = new Source;
        source->rows = {5};
        table.setDataSource(source);
        table.setDelegate(source);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        table.layoutIfNeeded();
        QCOMPARE(table.visibleCells().size(), 5);
        delete source;
        // One object held both roles, so its end must clear both pointers.
        QCOMPARE(table.dataSource(), nullptr);
        QCOMPARE(table.delegate(), nullptr);
        // Scrolling, clicking and reloading ask nobody.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        table.reloadData();
        table.layoutIfNeeded();
        // With no data source left, a reload ends with no rows at all.
        QVERIFY(table.visibleCells().isEmpty());
    }

    void controllerFeedsItsTableAndClearsSelectionOnReturn()
    {
        class Screen : public TableViewController
        {
        public:
            // Uses the table in the constructor, so it must exist before loadViewIfNeeded is
            // called.
            Screen() { tableView()->registerCell<TextCell>(); }
            int numberOfRows(TableView*, int) override { return 3; }
            TableViewCell* cellForRow(TableView* table, const IndexPath& path) override
            {
                return table->dequeueReusableCell(TextCell::reuseIdentifier(), path);
            }
        };
        Screen screen;
        screen.resize(320, 480);
        screen.loadViewIfNeeded();
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        screen.tableView()->layoutIfNeeded();
        // The class gives no number of sections, so the three cells also show that the
        // controller's default is one section.
        QCOMPARE(screen.tableView()->liveCellCount(), 3);
        screen.tableView()->selectRow({0, 1}, false, TableView::ScrollPosition::None);
        QVERIFY(screen.tableView()->cellForRow({0, 1})->isSelected());
        // Plays the screen coming back into view; the selection must be cleared by the time the
        // transition ends, both in the table and on the cell.
        screen.beginAppearanceTransition(true, false);
        screen.endAppearanceTransition();
        QVERIFY(!screen.tableView()->indexPathForSelectedRow());
        QVERIFY(!screen.tableView()->cellForRow({0, 1})->isSelected());
    }
};

GLIMMET_TEST_MAIN(TestTableView)
#include "tst_TableView.moc"
