#pragma once

#include "Kit/Delegation/DelegatePointer.h"
#include "Kit/Table/IndexPath.h"
#include "Kit/Table/TableViewCell.h"
#include "Kit/Table/TableViewDataSource.h"
#include "Kit/Table/TableViewDelegate.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QMargins>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

// A scrolling list of sections and rows. Only the rows on screen, plus a small margin,
// have cell widgets; cells leaving the screen go to a reuse pool and come back for the
// rows that appear, so a table of 100 000 rows costs what a screenful costs. Row offsets
// are kept as prefix sums (a Fenwick tree over the heights); self-sizing rows start at
// the estimated height and are measured the first time they come on screen, and the rows
// in view keep their place on screen when rows above them get measured.
class TableView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr qreal automaticDimension = -1;
    // Rows this far above and below the viewport keep live cells too.
    static constexpr int liveMargin = 64;

    enum class RowAnimation
    {
        None,
        Fade,
        Automatic,
    };
    enum class ScrollPosition
    {
        None,
        Top,
        Middle,
        Bottom,
    };
    enum class SeparatorStyle
    {
        None,
        SingleLine,
    };
    using CellFactory = std::function<TableViewCell*()>;

    explicit TableView(QWidget* parent = nullptr);
    ~TableView() override;

    TableViewDataSource* dataSource() const { return m_dataSource.get(); }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(TableViewDelegate* delegate);

    // Cell prototypes by identifier.
    void registerCell(const QString& identifier, CellFactory factory);
    template<typename Cell> void registerCell(const QString& identifier)
    {
        registerCell(identifier, []() { return new Cell; });
    }
    template<typename Cell> void registerCell() { registerCell<Cell>(Cell::reuseIdentifier()); }
    bool hasCellIdentifier(const QString& identifier) const;
    // A cell from the reuse pool, or a new one from the prototype. Unknown identifiers give
    // a plain cell (and a warning).
    TableViewCell* dequeueReusableCell(const QString& identifier, const IndexPath& indexPath);

    qreal rowHeight() const { return m_rowHeight; }
    void setRowHeight(qreal height);
    // 0 measures every self-sizing row at reload (slow for long tables).
    qreal estimatedRowHeight() const { return m_estimatedRowHeight; }
    void setEstimatedRowHeight(qreal height);
    qreal sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(qreal height);
    qreal sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(qreal height);

    QMargins contentInsets() const { return m_contentInsets; }
    void setContentInsets(const QMargins& insets);
    // Views above the first and below the last section; the table owns them.
    QWidget* tableHeaderView() const { return m_tableHeader; }
    void setTableHeaderView(QWidget* view);
    QWidget* tableFooterView() const { return m_tableFooter; }
    void setTableFooterView(QWidget* view);

    SeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(SeparatorStyle style);
    qreal separatorInsetLeft() const { return m_separatorInset; }
    void setSeparatorInsetLeft(qreal inset);
    QColor backgroundColor() const;
    // Invalid = follow the appearance (white, or black in the dark).
    void setBackgroundColor(const QColor& color);
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }

    void reloadData();
    void reloadSections(const QList<int>& sections, RowAnimation animation);
    void reloadRows(const QList<IndexPath>& rows, RowAnimation animation);

    int numberOfSections() const { return int(m_rowCounts.size()); }
    int numberOfRows(int section) const;

    void selectRow(const IndexPath& indexPath, bool animated, ScrollPosition position);
    void deselectRow(const IndexPath& indexPath, bool animated);
    // Selects the row shown by `cell` and tells the delegate, as tapping it does (for
    // assistive technology, which presses rows without a pointer).
    void activateCell(TableViewCell* cell);
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }

    // The cell showing a row, if it is on screen (or in the margin).
    TableViewCell* cellForRow(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    // The row under a point of the viewport.
    std::optional<IndexPath> indexPathForRowAt(const QPoint& viewportPoint);
    QList<TableViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    QWidget* headerView(int section) const;
    QWidget* footerView(int section) const;

    // A row's rectangle in content coordinates (0 = top of the content).
    QRect rectForRow(const IndexPath& indexPath);
    void scrollToRow(const IndexPath& indexPath, ScrollPosition position, bool animated);
    int contentOffset() const;
    void setContentOffset(int offset, bool animated = false);
    qreal contentHeight() const;

    // Cells that currently show a row (placed, not pooled), and cells ever made.
    int liveCellCount() const { return int(m_liveCells.size()); }
    int createdCellCount() const { return m_createdCells; }

    // Lays the rows out now instead of at the next event-loop turn.
    void layoutIfNeeded();

signals:
    void didScroll();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Scrolls the row holding the focused field into view.
    void keepFocusedRowInView();
    TableViewDelegate* activeDelegate();
    friend class TableViewCell;
    enum class ItemKind
    {
        Header,
        Row,
        Footer,
    };
    struct Item
    {
        ItemKind kind;
        int section;
        int row;
    };

    void cellPressed(TableViewCell* cell);
    void cellPressCancelled(TableViewCell* cell);
    void cellClicked(TableViewCell* cell);

    void setNeedsLayout();
    void rebuildItems(const QList<int>& resetSections, const QList<IndexPath>& resetRows);
    void layoutCells();
    bool resolve(int item, int width);
    TableViewCell* obtainCell(int item);
    QWidget* obtainSupplementary(int item, int width, qreal* height);
    void enqueue(TableViewCell* cell);
    void fadeOut(const QList<QWidget*>& views);
    void fadeIn(const QList<int>& sections, const QList<IndexPath>& rows);
    int decorationHeight(QWidget* view, int width) const;
    void applyBackground(const QColor& color);

    Item itemAt(int index) const;
    int itemIndex(const IndexPath& indexPath) const;
    int itemCount() const { return int(m_heights.size()); }
    // Fenwick tree over the item heights.
    void setHeight(int index, qreal height);
    qreal offsetOf(int index) const;
    qreal totalHeight() const;
    int itemAtOffset(qreal y) const;
    qreal contentTop() const;

    // Weak: a data source or delegate destroyed first reads as none.
    DelegatePointer<TableViewDataSource> m_dataSource;
    DelegatePointer<TableViewDelegate> m_delegate;
    TableViewDelegate m_defaultDelegate;
    QHash<QString, CellFactory> m_factories;
    QHash<QString, QList<TableViewCell*>> m_pool;

    qreal m_rowHeight = automaticDimension;
    qreal m_estimatedRowHeight = 44;
    qreal m_sectionHeaderHeight = automaticDimension;
    qreal m_sectionFooterHeight = automaticDimension;
    QMargins m_contentInsets;
    QPointer<QWidget> m_tableHeader;
    QPointer<QWidget> m_tableFooter;
    int m_tableHeaderHeight = 0;
    int m_tableFooterHeight = 0;
    SeparatorStyle m_separatorStyle = SeparatorStyle::SingleLine;
    qreal m_separatorInset = 16;
    bool m_allowsSelection = true;
    bool m_customBackground = false;

    std::vector<int> m_rowCounts;
    std::vector<int> m_sectionStarts; // first item of each section, plus the total
    std::vector<qreal> m_heights;
    std::vector<quint8> m_resolved; // 0 estimated, 1 fixed, 2 measured
    std::vector<qreal> m_tree;

    QHash<int, TableViewCell*> m_liveCells;        // item -> cell
    QHash<const TableViewCell*, int> m_cellItems;  // cell -> item
    QHash<int, QPointer<QWidget>> m_supplementary; // header/footer item -> view
    int m_createdCells = 0;

    std::optional<IndexPath> m_selected;
    QPointer<TableViewCell> m_pressedCell;
    bool m_needsReload = true;
    bool m_layoutPending = false;
    bool m_inLayout = false;
    int m_lastWidth = -1;
    bool m_reloadForAppearance = false;
};
