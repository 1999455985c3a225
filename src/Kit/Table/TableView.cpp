/*
 * Lays out a scrolling table that keeps cells only for rows near the viewport. Each section
 * becomes a run of items (header, rows, footer) in one flat numbering, and a tree of partial
 * height sums converts between item numbers and offsets. Setters mark what is stale and queue one
 * layout; layoutCells() then rebuilds the items if needed, measures those in range, corrects the
 * scroll position, places cells and returns the rest to a pool per identifier. m_liveCells and
 * m_cellItems map items to cells and back, so they must change together, and m_inLayout stops a
 * layout from starting inside another.
 */
#include "Kit/Table/TableView.h"

#include "Kit/Animation/Animator.h"
#include "Kit/Animation/ViewAnimation.h"
#include "Kit/Controls/Label.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Drawing/SnapshotView.h"
#include "Kit/Table/ScrollIndicator.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollBar>
#include <QScroller>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kFadeSeconds = 0.3;

// The look of a section title without a view of its own.
QWidget* makeTitleView(const QString& title, bool header)
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(16, header ? 18 : 6, 16, header ? 6 : 12);
    auto* label = new Label(header ? title.toUpper() : title);
    label->setNumberOfLines(0);
    QFont font = label->font();
    font.setPixelSize(13);
    label->setFont(font);
    // colourTitleView() finds the label by this name, so a view from the delegate keeps its own
    // colours unless it has a direct child Label named the same.
    label->setObjectName(QStringLiteral("sectionTitle"));
    layout->addWidget(label);
    return view;
}

// A section title made here takes the table's appearance: made without a parent, its own
// palette is the application's, which is light whatever the window shows.
void colourTitleView(QWidget* view, const QWidget* table)
{
    if (auto* label =
            view->findChild<Label*>(QStringLiteral("sectionTitle"), Qt::FindDirectChildrenOnly))
        label->setTextColor(Appearance::secondaryLabel(table));
}

} // namespace

TableView::TableView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(20);
    viewport()->setAutoFillBackground(true);
    applyBackground(Appearance::background(this));
    // Flicks on touch screens scroll with momentum.
    QScroller::grabGesture(viewport(), QScroller::TouchGesture);
    // The phone's thin bar over the rows, in place of the desktop's.
    ScrollIndicator::attach(this);
}

TableView::~TableView() = default;

// The source is not asked for anything here. The reload waits for the next layout, so several
// setters called in a row cost one rebuild.
void TableView::setDataSource(TableViewDataSource* dataSource)
{
    m_dataSource = dataSource;
    m_needsReload = true;
    setNeedsLayout();
}

TableViewDelegate* TableView::activeDelegate()
{
    TableViewDelegate* delegate = m_delegate.get();
    // The default delegate stands in when none is set, so callers use the result without a null
    // check.
    return delegate ? delegate : &m_defaultDelegate;
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    m_delegate = delegate;
    m_needsReload = true;
    setNeedsLayout();
}

void TableView::registerCell(const QString& identifier, CellFactory factory)
{
    m_factories.insert(identifier, std::move(factory));
}

bool TableView::hasCellIdentifier(const QString& identifier) const
{
    return m_factories.contains(identifier);
}

// Hands out a pooled cell of this identifier, or makes one with its factory. The cell belongs to
// no row until obtainCell() enters it in the maps. An unregistered identifier logs a warning and
// yields a plain cell, so the result is not null.
TableViewCell* TableView::dequeueReusableCell(const QString& identifier, const IndexPath& indexPath)
{
    Q_UNUSED(indexPath);
    QList<TableViewCell*>& pool = m_pool[identifier];
    if (!pool.isEmpty())
        return pool.takeLast();
    TableViewCell* cell = nullptr;
    if (auto factory = m_factories.value(identifier))
        cell = factory();
    if (!cell) {
        qWarning("TableView: no cell registered under \"%s\"", qPrintable(identifier));
        cell = new TableViewCell;
    }
    ++m_createdCells;
    // enqueue() reads this to return the cell to the pool it was made for.
    cell->m_reuseIdentifier = identifier;
    cell->m_tableView = this;
    cell->setParent(viewport());
    return cell;
}

void TableView::setRowHeight(qreal height)
{
    m_rowHeight = height;
    m_needsReload = true;
    setNeedsLayout();
}

void TableView::setEstimatedRowHeight(qreal height)
{
    m_estimatedRowHeight = height;
    m_needsReload = true;
    setNeedsLayout();
}

void TableView::setSectionHeaderHeight(qreal height)
{
    m_sectionHeaderHeight = height;
    m_needsReload = true;
    setNeedsLayout();
}

void TableView::setSectionFooterHeight(qreal height)
{
    m_sectionFooterHeight = height;
    m_needsReload = true;
    setNeedsLayout();
}

// Insets shift the content without changing any item's height, so a layout is enough and nothing
// is reloaded.
void TableView::setContentInsets(const QMargins& insets)
{
    m_contentInsets = insets;
    setNeedsLayout();
}

// The table owns the view and deletes the one it replaces. Passing the current view again must
// return early, or it would be deleted and then used. The event filter lets the table notice when
// the view's contents change size.
void TableView::setTableHeaderView(QWidget* view)
{
    if (m_tableHeader == view)
        return;
    delete m_tableHeader;
    m_tableHeader = view;
    if (view) {
        view->setParent(viewport());
        view->installEventFilter(this);
        view->show();
    }
    setNeedsLayout();
}

void TableView::setTableFooterView(QWidget* view)
{
    if (m_tableFooter == view)
        return;
    delete m_tableFooter;
    m_tableFooter = view;
    if (view) {
        view->setParent(viewport());
        view->installEventFilter(this);
        view->show();
    }
    setNeedsLayout();
}

void TableView::setSeparatorStyle(SeparatorStyle style)
{
    m_separatorStyle = style;
    setNeedsLayout();
}

void TableView::setSeparatorInsetLeft(qreal inset)
{
    m_separatorInset = inset;
    setNeedsLayout();
}

QColor TableView::backgroundColor() const
{
    return viewport()->palette().color(QPalette::Window);
}

void TableView::setBackgroundColor(const QColor& color)
{
    // Remembered so that a change of appearance replaces only a default background. An invalid
    // colour goes back to the default.
    m_customBackground = color.isValid();
    applyBackground(color.isValid() ? color : Appearance::background(this));
}

void TableView::applyBackground(const QColor& color)
{
    viewport()->setBackgroundRole(QPalette::Window);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, color);
    viewport()->setPalette(palette);
}

// Answers from the counts of the last rebuild, not from the data source, so it agrees with the
// items now laid out.
int TableView::numberOfRows(int section) const
{
    if (section < 0 || section >= int(m_rowCounts.size()))
        return 0;
    return m_rowCounts[section];
}

// ---- Items and offsets ----------------------------------------------------------------

TableView::Item TableView::itemAt(int index) const
{
    // With sections of 2 and 3 rows the starts are 0, 4, 9. Item 5 lies past start 4, so it is in
    // section 1 at local place 1, which is row 0. The last entry is the total and is left out of
    // the search, so no section beyond the last can come out.
    const auto it = std::upper_bound(m_sectionStarts.begin(), m_sectionStarts.end() - 1, index);
    const int section = int(it - m_sectionStarts.begin()) - 1;
    const int local = index - m_sectionStarts[section];
    if (local == 0)
        return {ItemKind::Header, section, -1};
    if (local == m_rowCounts[section] + 1)
        return {ItemKind::Footer, section, -1};
    return {ItemKind::Row, section, local - 1};
}

// Gives -1 for a path outside the current counts, which callers use to ignore stale rows. With
// starts 0, 4, 9, section 1 row 2 is item 4 + 1 + 2 = 7.
int TableView::itemIndex(const IndexPath& indexPath) const
{
    if (indexPath.section < 0 || indexPath.section >= int(m_rowCounts.size()) ||
        indexPath.row < 0 || indexPath.row >= m_rowCounts[indexPath.section])
        return -1;
    return m_sectionStarts[indexPath.section] + 1 + indexPath.row;
}

// Changes one height and every partial sum that contains it, in logarithmic time. The tree counts
// from 1, so item 2 of 8 updates nodes 3, 4 and 8. Heights must change through here once the tree
// is built, or offsets stop matching them.
void TableView::setHeight(int index, qreal height)
{
    const qreal delta = height - m_heights[index];
    if (delta == 0)
        return;
    m_heights[index] = height;
    const int n = itemCount();
    for (int i = index + 1; i <= n; i += i & -i)
        m_tree[i] += delta;
}

// Adds up the heights of the items before index, so the item count itself gives the total. For
// index 6 it takes node 6, which covers items 4 and 5, and node 4, which covers items 0 to 3.
qreal TableView::offsetOf(int index) const
{
    qreal sum = 0;
    for (int i = index; i > 0; i -= i & -i)
        sum += m_tree[i];
    return sum;
}

qreal TableView::totalHeight() const
{
    return offsetOf(itemCount());
}

// Walks down the tree by halving steps instead of adding heights one by one. Needs at least one
// item.
int TableView::itemAtOffset(qreal y) const
{
    // The last item whose top lies before y (the first item for y <= 0).
    const int n = itemCount();
    int position = 0;
    qreal remaining = y;
    int step = 1;
    while (step * 2 <= n)
        step *= 2;
    // With heights 0, 44, 44, 0 and y = 50, the step of 4 would pass 88 and is refused, the step
    // of 2 passes 44 and leaves 6, and the step of 1 is refused: item 2, whose top is 44. The
    // comparison is strict, so y = 44 gives item 1, not the item that starts there.
    for (; step > 0; step /= 2) {
        if (position + step <= n && m_tree[position + step] < remaining) {
            position += step;
            remaining -= m_tree[position];
        }
    }
    return std::min(position, n - 1);
}

// Where item 0 begins in content coordinates. An item's place in the viewport is this plus its
// offset minus the scroll value.
qreal TableView::contentTop() const
{
    return m_contentInsets.top() + m_tableHeaderHeight;
}

qreal TableView::contentHeight() const
{
    return contentTop() + totalHeight() + m_tableFooterHeight + m_contentInsets.bottom();
}

// ---- Reloading ------------------------------------------------------------------------

void TableView::rebuildItems(const QList<int>& resetSections, const QList<IndexPath>& resetRows)
{
    // Asks the data source for its counts again and numbers the items anew, carrying over heights,
    // cells and section views where a section did not change. The old arrays are copied first
    // because live cells are still keyed by the old numbers.
    const bool full = m_needsReload;
    const std::vector<int> oldCounts = m_rowCounts;
    const std::vector<int> oldStarts = m_sectionStarts;
    const std::vector<qreal> oldHeights = m_heights;
    const std::vector<quint8> oldResolved = m_resolved;

    const int sections = m_dataSource ? std::max(0, m_dataSource->numberOfSections(this)) : 0;
    m_rowCounts.assign(sections, 0);
    m_sectionStarts.assign(sections + 1, 0);
    for (int s = 0; s < sections; ++s) {
        m_rowCounts[s] = std::max(0, m_dataSource->numberOfRows(this, s));
        // Two more than the rows: the header and the footer have items even when they turn out to
        // have no height.
        m_sectionStarts[s + 1] = m_sectionStarts[s] + m_rowCounts[s] + 2;
    }
    const int n = m_sectionStarts[sections];
    // The height assumed for a row not measured yet: the estimate if there is one, else the fixed
    // row height, else 44.
    const qreal estimate = m_estimatedRowHeight > 0 ? m_estimatedRowHeight
                           : m_rowHeight >= 0       ? m_rowHeight
                                                    : 44;
    m_heights.assign(n, 0);
    m_resolved.assign(n, 0);
    // Cells and section views of sections that stay as they were keep their rows.
    QHash<int, TableViewCell*> keptCells;
    QHash<int, QPointer<QWidget>> keptViews;
    QList<TableViewCell*> dropped;
    // How far each kept section moved; reset sections lose their cells and views.
    std::vector<int> shift(sections, 0);
    std::vector<bool> kept(sections, false);
    for (int s = 0; s < sections; ++s) {
        const bool same = s < int(oldCounts.size()) && oldCounts[s] == m_rowCounts[s];
        const bool keep = same && !resetSections.contains(s);
        for (int local = 0; local < m_rowCounts[s] + 2; ++local) {
            const int index = m_sectionStarts[s] + local;
            const bool isRow = local > 0 && local <= m_rowCounts[s];
            if (same) {
                // Known heights are the best estimate even when the section is reloaded.
                m_heights[index] = oldHeights[oldStarts[s] + local];
                // 0 means not measured, 1 a height given by the delegate, 2 a height taken from
                // the view itself. A reloaded section falls back to 0 but keeps its old heights as
                // estimates, so the content hardly jumps.
                m_resolved[index] = (keep && !full) ? oldResolved[oldStarts[s] + local] : 0;
            } else {
                m_heights[index] = isRow ? estimate : 0;
            }
        }
        if (keep && !full) {
            kept[s] = true;
            // If section 0 grows from 2 rows to 5, section 1 moves from start 4 to start 7, and
            // its cells and views are carried over with a shift of 3.
            shift[s] = m_sectionStarts[s] - oldStarts[s];
        }
    }
    for (const IndexPath& path : resetRows) {
        const int index = itemIndex(path);
        if (index >= 0)
            m_resolved[index] = 0;
    }
    for (auto it = m_liveCells.begin(); it != m_liveCells.end(); ++it) {
        const int oldIndex = it.key();
        const auto pos = std::upper_bound(oldStarts.begin(), oldStarts.end() - 1, oldIndex);
        const int section = int(pos - oldStarts.begin()) - 1;
        const int newIndex =
            (section >= 0 && section < sections && kept[section]) ? oldIndex + shift[section] : -1;
        // A row in resetRows was just marked unmeasured, so its cell is dropped here even though
        // its section is kept.
        if (newIndex >= 0 && m_resolved[newIndex] != 0)
            keptCells.insert(newIndex, it.value());
        else
            dropped << it.value();
    }
    for (auto it = m_supplementary.begin(); it != m_supplementary.end(); ++it) {
        const int oldIndex = it.key();
        const auto pos = std::upper_bound(oldStarts.begin(), oldStarts.end() - 1, oldIndex);
        const int section = int(pos - oldStarts.begin()) - 1;
        if (section >= 0 && section < sections && kept[section] && it.value())
            keptViews.insert(oldIndex + shift[section], it.value());
        else if (it.value())
            it.value()->deleteLater();
    }
    // Both maps are emptied before any cell is pooled, because hiding a cell can run other code,
    // which must not find a dropped cell still listed as live.
    m_liveCells.clear();
    m_cellItems.clear();
    for (TableViewCell* cell : dropped)
        enqueue(cell);
    m_liveCells = keptCells;
    for (auto it = keptCells.begin(); it != keptCells.end(); ++it)
        m_cellItems.insert(it.value(), it.key());
    m_supplementary = keptViews;

    // Builds all partial sums in one pass: by the time a node is reached it is complete, and it
    // passes its sum on to the next node that contains it, as 1 to 2 and 2 to 4.
    m_tree.assign(n + 1, 0);
    for (int i = 1; i <= n; ++i) {
        m_tree[i] += m_heights[i - 1];
        const int parent = i + (i & -i);
        if (parent <= n)
            m_tree[parent] += m_tree[i];
    }
    // Without an estimate every item is measured now, so the scroll range is exact from the start,
    // at the price of asking about each row. It has to follow the tree's construction, since
    // resolve() updates the tree.
    if (m_estimatedRowHeight <= 0) {
        const int width = viewport()->width();
        for (int i = 0; i < n; ++i) {
            if (!m_resolved[i])
                resolve(i, width);
        }
    }
    // The selection survives only for a row that still exists and was not itself reloaded.
    if (m_selected &&
        (itemIndex(*m_selected) < 0 || full || resetSections.contains(m_selected->section) ||
         resetRows.contains(*m_selected)))
        m_selected.reset();
    m_needsReload = false;
}

// Lays out at once instead of queueing. Called from within a layout, it only leaves the flag set
// for a later one.
void TableView::reloadData()
{
    m_needsReload = true;
    layoutCells();
}

void TableView::reloadSections(const QList<int>& sections, RowAnimation animation)
{
    // A full reload is already due and covers these sections. The item numbers may also no longer
    // match the data source.
    if (m_needsReload) {
        reloadData();
        return;
    }
    QList<QWidget*> leaving;
    for (auto it = m_liveCells.begin(); it != m_liveCells.end(); ++it) {
        if (sections.contains(itemAt(it.key()).section))
            leaving << it.value();
    }
    // The pictures of the old cells are taken before the rebuild, which hides those cells and may
    // give them to other rows.
    if (animation != RowAnimation::None)
        fadeOut(leaving);
    rebuildItems(sections, {});
    layoutCells();
    if (animation != RowAnimation::None)
        fadeIn(sections, {});
}

void TableView::reloadRows(const QList<IndexPath>& rows, RowAnimation animation)
{
    if (m_needsReload) {
        reloadData();
        return;
    }
    QList<QWidget*> leaving;
    for (const IndexPath& path : rows) {
        const int index = itemIndex(path);
        // A path outside the table has index -1, which finds no cell. A path listed twice finds
        // nothing the second time, so no cell is pooled twice.
        if (TableViewCell* cell = m_liveCells.value(index, nullptr)) {
            leaving << cell;
            m_liveCells.remove(index);
            m_cellItems.remove(cell);
        }
    }
    if (animation != RowAnimation::None)
        fadeOut(leaving);
    // Pooled only after fadeOut(), which skips hidden views, and before the layout, so the same
    // cells can be filled again for the new rows. The cast holds because the list was filled from
    // m_liveCells alone.
    for (QWidget* cell : leaving)
        enqueue(static_cast<TableViewCell*>(cell));
    rebuildItems({}, rows);
    layoutCells();
    if (animation != RowAnimation::None)
        fadeIn({}, rows);
}

void TableView::fadeOut(const QList<QWidget*>& views)
{
    if (Animator::instant() || !isVisible())
        return;
    for (QWidget* view : views) {
        if (!view->isVisible())
            continue;
        // A still picture fades in place of the cell, which is free to be reused at once.
        auto* snapshot = new SnapshotView(view->grab(), viewport());
        snapshot->setGeometry(view->geometry());
        snapshot->show();
        // The picture is a child of the viewport and may be destroyed with it before the fade
        // ends.
        QPointer<QWidget> guard(snapshot);
        ViewAnimation::run(
            kFadeSeconds, 0, ViewAnimation::easing(AnimationOptionCurveEaseInOut),
            [snapshot]() { ViewAnimation::setAlpha(snapshot, 0); },
            [guard](bool) {
                if (guard)
                    guard->deleteLater();
            });
    }
}

// Runs after the layout, when the reloaded rows have their new cells. Each starts transparent over
// the fading picture of its predecessor.
void TableView::fadeIn(const QList<int>& sections, const QList<IndexPath>& rows)
{
    if (Animator::instant() || !isVisible())
        return;
    for (auto it = m_liveCells.begin(); it != m_liveCells.end(); ++it) {
        const Item item = itemAt(it.key());
        if (!sections.contains(item.section) && !rows.contains(IndexPath{item.section, item.row}))
            continue;
        TableViewCell* cell = it.value();
        Layer::of(cell)->setOpacity(0);
        ViewAnimation::run(kFadeSeconds, 0, ViewAnimation::easing(AnimationOptionCurveEaseInOut),
                           [cell]() { ViewAnimation::setAlpha(cell, 1); }, {});
    }
}

// ---- Layout ---------------------------------------------------------------------------

bool TableView::eventFilter(QObject* watched, QEvent* event)
{
    // A header or footer whose contents change size (a button shown or hidden in it) takes
    // its new height only at the table's next layout.
    if (event->type() == QEvent::LayoutRequest &&
        (watched == m_tableHeader || watched == m_tableFooter))
        setNeedsLayout();
    return QAbstractScrollArea::eventFilter(watched, event);
}

// Joins all requests made before control returns to the event loop into one layout.
void TableView::setNeedsLayout()
{
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QMetaObject::invokeMethod(this, &TableView::layoutIfNeeded, Qt::QueuedConnection);
}

// Also called directly by queries that need current positions. A queued call that arrives after
// such an early layout finds both flags clear and does nothing.
void TableView::layoutIfNeeded()
{
    if (m_layoutPending || m_needsReload)
        layoutCells();
}

// Takes the first height the view can give: a fixed one, one that depends on the width, its
// layout's, then its size hint. The limits apply last, so a hint of -1 from a plain widget becomes
// 0.
int TableView::decorationHeight(QWidget* view, int width) const
{
    if (!view)
        return 0;
    int height;
    if (view->minimumHeight() > 0 && view->minimumHeight() == view->maximumHeight())
        height = view->minimumHeight();
    else if (view->hasHeightForWidth())
        height = view->heightForWidth(width);
    else if (view->layout() && view->layout()->hasHeightForWidth())
        height = view->layout()->totalHeightForWidth(width);
    else
        height = view->sizeHint().height();
    return std::clamp(height, view->minimumHeight(), view->maximumHeight());
}

// Gets a filled cell from the data source and makes it live for this item. Placing and showing it
// is left to layoutCells(). A source that returns no cell is given a fallback, so callers need no
// null check.
TableViewCell* TableView::obtainCell(int index)
{
    const Item item = itemAt(index);
    const IndexPath path{item.section, item.row};
    TableViewCell* cell = m_dataSource ? m_dataSource->cellForRow(this, path) : nullptr;
    if (!cell)
        cell = dequeueReusableCell(QString(), path);
    if (cell->parentWidget() != viewport())
        cell->setParent(viewport());
    cell->m_tableView = this;
    // Entered in both maps before the delegate is called, so the delegate can already look the
    // cell up by its row and the row by its cell.
    m_liveCells.insert(index, cell);
    m_cellItems.insert(cell, index);
    // A reused cell knows nothing of its new row, so the selection is applied each time one is
    // brought in.
    cell->setSelected(m_selected == path, false);
    activeDelegate()->willDisplayCell(this, cell, path);
    return cell;
}

// Returns the header or footer view of a section, making it on first use: the delegate's own view,
// else one built from the data source's title. With neither it returns null and the height is 0,
// so the item takes no space.
QWidget* TableView::obtainSupplementary(int index, int width, qreal* height)
{
    QWidget* view = m_supplementary.value(index);
    if (!view) {
        const Item item = itemAt(index);
        TableViewDelegate* delegate = activeDelegate();
        const bool header = item.kind == ItemKind::Header;
        view = header ? delegate->viewForHeader(this, item.section)
                      : delegate->viewForFooter(this, item.section);
        if (!view && m_dataSource) {
            const QString title = header ? m_dataSource->titleForHeader(this, item.section)
                                         : m_dataSource->titleForFooter(this, item.section);
            if (!title.isEmpty())
                view = makeTitleView(title, header);
        }
        if (view) {
            view->setParent(viewport());
            colourTitleView(view, this);
            m_supplementary.insert(index, view);
        }
    }
    if (height)
        *height = decorationHeight(view, width);
    return view;
}

// Replaces an item's estimated height by its real one and tells whether that moved anything. A
// delegate height of 0 or more is final; a negative one asks for the view to be measured.
bool TableView::resolve(int index, int width)
{
    const Item item = itemAt(index);
    TableViewDelegate* delegate = activeDelegate();
    qreal height = 0;
    if (item.kind == ItemKind::Row) {
        const IndexPath path{item.section, item.row};
        const qreal wanted = delegate->heightForRow(this, path);
        if (wanted >= 0) {
            height = wanted;
            m_resolved[index] = 1;
        } else {
            TableViewCell* cell = m_liveCells.value(index, nullptr);
            if (!cell)
                cell = obtainCell(index);
            // Measuring needs a filled cell. It stays live afterwards, and the next layout either
            // places it or returns it to the pool.
            height = cell->heightForWidth(width);
            if (height <= 0)
                height = cell->sizeHint().height();
            m_resolved[index] = 2;
        }
    } else {
        const bool header = item.kind == ItemKind::Header;
        const qreal wanted = header ? delegate->heightForHeader(this, item.section)
                                    : delegate->heightForFooter(this, item.section);
        if (wanted >= 0) {
            height = wanted;
            m_resolved[index] = 1;
        } else {
            obtainSupplementary(index, width, &height);
            m_resolved[index] = 2;
        }
    }
    const bool changed = height != m_heights[index];
    setHeight(index, height);
    return changed;
}

// Strips a cell of what belonged to its row and pools it. The caller must have taken it out of
// both maps first, or one cell could serve two rows.
void TableView::enqueue(TableViewCell* cell)
{
    if (!cell)
        return;
    // A press held on this cell ends here. Otherwise its release could activate the row that
    // reuses the cell.
    if (m_pressedCell == cell)
        m_pressedCell = nullptr;
    cell->hide();
    cell->m_pressed = false;
    // Through the virtual call, so that a row drawing its own hold lets it go too.
    cell->setHighlighted(false, false);
    cell->m_selected = false;
    cell->setSelectionLevel(0);
    cell->prepareForReuse();
    m_pool[cell->m_reuseIdentifier].append(cell);
}

void TableView::layoutCells()
{
    // Setting the scroll bar below comes back through scrollContentsBy(), and delegate calls may
    // ask for a reload. Neither may start a second layout over half-updated maps.
    if (m_inLayout)
        return;
    if (!viewport()->updatesEnabled()) {
        // Someone is rendering us (a snapshot of the window) or froze updates: cells made
        // now would keep updates switched off for good. Lay out once updates are back.
        m_layoutPending = true;
        QTimer::singleShot(50, this, &TableView::layoutIfNeeded);
        return;
    }
    m_inLayout = true;
    m_layoutPending = false;
    if (m_needsReload)
        rebuildItems({}, {});
    const int width = viewport()->width();
    const int viewHeight = viewport()->height();
    // Only heights measured from views depend on the width. They are marked unmeasured but keep
    // their values as estimates; heights given by the delegate stay.
    if (width != m_lastWidth) {
        // Self-sized rows wrap differently now: measure them again as they show.
        for (quint8& state : m_resolved) {
            if (state == 2)
                state = 0;
        }
        m_lastWidth = width;
    }
    // Both must be known before contentTop() and contentHeight() are used below.
    m_tableHeaderHeight = decorationHeight(m_tableHeader, width);
    m_tableFooterHeight = decorationHeight(m_tableFooter, width);

    QScrollBar* bar = verticalScrollBar();
    int scroll = bar->value();
    const int n = itemCount();
    // Holds one visible item still on screen while estimates above it turn into real heights. An
    // item at offset 1000 with the scroll at 980 stands 20 down; if rows above prove 30 taller,
    // the scroll becomes 1030 - 20 = 1010 and the item does not move.
    int anchor = -1;
    qreal anchorScreen = 0;
    if (n > 0) {
        const qreal top = scroll - contentTop();
        const int first = itemAtOffset(std::max<qreal>(0, top));
        for (int i = first; i < n && offsetOf(i) < top + viewHeight; ++i) {
            if (m_resolved[i]) {
                anchor = i;
                break;
            }
        }
        // Nothing in view has been measured yet, so the topmost item has to serve.
        if (anchor < 0)
            anchor = first;
        anchorScreen = contentTop() + offsetOf(anchor) - scroll;
    }
    // Measuring changes offsets, which can bring other items into range or move the scroll, so the
    // work repeats until the position holds, four times at most.
    for (int pass = 0; pass < 4; ++pass) {
        if (n > 0) {
            const qreal y0 = scroll - contentTop() - liveMargin;
            const qreal y1 = scroll - contentTop() + viewHeight + liveMargin;
            for (int i = itemAtOffset(std::max<qreal>(0, y0)); i < n && offsetOf(i) <= y1; ++i) {
                if (!m_resolved[i])
                    resolve(i, width);
            }
        }
        // Rounded up so the last fraction of a pixel can be reached: 1200.4 of content in a view
        // of 600 gives a range of 601.
        const int maximum = std::max(0, int(std::ceil(contentHeight())) - viewHeight);
        bar->setRange(0, maximum);
        bar->setPageStep(std::max(1, viewHeight));
        int wanted = scroll;
        // At the very top there is nothing to hold still: the table stays at 0 whatever the
        // heights turn out to be.
        if (anchor >= 0 && scroll > 0)
            wanted = int(std::lround(contentTop() + offsetOf(anchor) - anchorScreen));
        wanted = std::clamp(wanted, 0, maximum);
        // The bar is compared too, since setRange() may already have cut its value down.
        if (wanted == bar->value() && wanted == scroll)
            break;
        bar->setValue(wanted);
        scroll = bar->value();
    }

    // Place what is in range; everything else goes back to the pool.
    QHash<int, TableViewCell*> placed;
    QHash<int, QPointer<QWidget>> placedViews;
    if (n > 0) {
        const qreal y0 = scroll - contentTop() - liveMargin;
        const qreal y1 = scroll - contentTop() + viewHeight + liveMargin;
        for (int i = itemAtOffset(std::max<qreal>(0, y0)); i < n && offsetOf(i) <= y1; ++i) {
            const qreal top = contentTop() + offsetOf(i) - scroll;
            const int y = int(std::lround(top));
            // The height is the difference of two rounded edges, so neighbours meet without gap or
            // overlap. A row from 10.4 to 54.8 gets y 10 and height 45, and the next begins at 55.
            const int h = int(std::lround(top + m_heights[i])) - y;
            const Item item = itemAt(i);
            if (item.kind == ItemKind::Row) {
                TableViewCell* cell = m_liveCells.value(i, nullptr);
                if (!cell)
                    cell = obtainCell(i);
                cell->setGeometry(0, y, width, h);
                // The last row of a section draws no separator.
                cell->setSeparatorVisible(m_separatorStyle == SeparatorStyle::SingleLine &&
                                              item.row < m_rowCounts[item.section] - 1,
                                          m_separatorInset);
                cell->show();
                placed.insert(i, cell);
            } else if (m_heights[i] > 0) {
                // A header or footer without height never gets here, so no view is made for it.
                if (QWidget* view = obtainSupplementary(i, width, nullptr)) {
                    view->setGeometry(0, y, width, h);
                    view->show();
                    placedViews.insert(i, view);
                }
            }
        }
    }
    // Pooled once the table is consistent again: hiding a row whose field has the focus ends
    // its editing, and the screen may reload the table at once.
    QList<QPointer<TableViewCell>> gone;
    for (auto it = m_liveCells.begin(); it != m_liveCells.end(); ++it) {
        if (!placed.contains(it.key())) {
            m_cellItems.remove(it.value());
            gone << it.value();
        }
    }
    m_liveCells = placed;
    for (auto it = m_supplementary.begin(); it != m_supplementary.end(); ++it) {
        // Section views are not pooled. One that scrolls away is destroyed and made again when it
        // comes back.
        if (!placedViews.contains(it.key()) && it.value())
            it.value()->deleteLater();
    }
    m_supplementary = placedViews;
    if (m_tableHeader)
        m_tableHeader->setGeometry(0, m_contentInsets.top() - scroll, width, m_tableHeaderHeight);
    if (m_tableFooter)
        m_tableFooter->setGeometry(0, int(std::lround(contentTop() + totalHeight())) - scroll,
                                   width, m_tableFooterHeight);
    m_inLayout = false;
    // From here another layout may run, since m_inLayout is down. A cell destroyed meanwhile reads
    // null, and one that became live again is left alone.
    for (const QPointer<TableViewCell>& cell : gone) {
        if (cell && !m_cellItems.contains(cell))
            enqueue(cell);
    }
}

// ---- Queries --------------------------------------------------------------------------

TableViewCell* TableView::cellForRow(const IndexPath& indexPath) const
{
    // Null for a row that exists but lies too far from the viewport to have a cell.
    return m_liveCells.value(itemIndex(indexPath), nullptr);
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const
{
    const auto it = m_cellItems.constFind(cell);
    if (it == m_cellItems.constEnd())
        return std::nullopt;
    const Item item = itemAt(it.value());
    return IndexPath{item.section, item.row};
}

std::optional<IndexPath> TableView::indexPathForRowAt(const QPoint& viewportPoint)
{
    layoutIfNeeded();
    if (itemCount() == 0)
        return std::nullopt;
    const qreal y = viewportPoint.y() + contentOffset() - contentTop();
    // The end is exclusive: with a total height of 88, a point at 88 is already below the last
    // item.
    if (y < 0 || y >= totalHeight())
        return std::nullopt;
    int index = itemAtOffset(y);
    // itemAtOffset() stops before an item that starts exactly at y, so step on to it and over
    // items without height. With heights 0, 44, 44, 0 and y = 44 this moves from item 1 to item 2.
    while (index + 1 < itemCount() && offsetOf(index + 1) <= y)
        ++index;
    const Item item = itemAt(index);
    if (item.kind != ItemKind::Row)
        return std::nullopt;
    return IndexPath{item.section, item.row};
}

QList<TableViewCell*> TableView::visibleCells() const
{
    QList<int> items = m_liveCells.keys();
    // The hash has no order, so the items are sorted to list cells from top to bottom. Rows within
    // the margin around the viewport are included.
    std::sort(items.begin(), items.end());
    QList<TableViewCell*> cells;
    for (int index : items)
        cells << m_liveCells.value(index);
    return cells;
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const
{
    QList<int> items = m_liveCells.keys();
    std::sort(items.begin(), items.end());
    QList<IndexPath> paths;
    for (int index : items) {
        const Item item = itemAt(index);
        paths << IndexPath{item.section, item.row};
    }
    return paths;
}

QWidget* TableView::headerView(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return nullptr;
    return m_supplementary.value(m_sectionStarts[section]);
}

QWidget* TableView::footerView(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return nullptr;
    // The footer is the item just before the next section's start. The total at the end of
    // m_sectionStarts makes this work for the last section too.
    return m_supplementary.value(m_sectionStarts[section + 1] - 1);
}

// The rectangle is in content coordinates, so it does not change with scrolling. The row is
// measured if need be, but its top still rests on estimates for rows above that were not.
QRect TableView::rectForRow(const IndexPath& indexPath)
{
    layoutIfNeeded();
    const int index = itemIndex(indexPath);
    if (index < 0)
        return {};
    if (!m_resolved[index])
        resolve(index, viewport()->width());
    return QRect(0, int(std::lround(contentTop() + offsetOf(index))), viewport()->width(),
                 int(std::lround(m_heights[index])));
}

int TableView::contentOffset() const
{
    return verticalScrollBar()->value();
}

void TableView::setContentOffset(int offset, bool animated)
{
    // Brings the bar's range up to date first, as the bar cuts any value to its range.
    layoutIfNeeded();
    QScrollBar* bar = verticalScrollBar();
    if (!animated) {
        bar->setValue(offset);
        return;
    }
    ViewAnimation::run(0.3, 0, ViewAnimation::easing(AnimationOptionCurveEaseInOut),
                       [bar, offset]() { ViewAnimation::setProperty(bar, "value", offset); }, {});
}

void TableView::scrollToRow(const IndexPath& indexPath, ScrollPosition position, bool animated)
{
    const QRect row = rectForRow(indexPath);
    // An unknown row has an empty rectangle and leaves the scroll position alone.
    if (row.isNull())
        return;
    const int viewHeight = viewport()->height();
    const int current = contentOffset();
    int target = current;
    switch (position) {
    case ScrollPosition::Top:
        target = row.top();
        break;
    case ScrollPosition::Middle:
        target = row.center().y() - viewHeight / 2;
        break;
    case ScrollPosition::Bottom:
        // QRect::bottom() is the last pixel inside, hence the + 1.
        target = row.bottom() + 1 - viewHeight;
        break;
    case ScrollPosition::None:
        // Scrolls by the least that shows the whole row, or not at all. A row from 580 to 624 in a
        // view of 600 at offset 0 moves it to 24.
        if (row.top() < current)
            target = row.top();
        else if (row.bottom() + 1 > current + viewHeight)
            target = row.bottom() + 1 - viewHeight;
        break;
    }
    setContentOffset(target, animated);
}

// ---- Selection ------------------------------------------------------------------------

void TableView::cellPressed(TableViewCell* cell)
{
    const std::optional<IndexPath> path = indexPathForCell(cell);
    if (!path || !m_allowsSelection)
        return;
    if (!activeDelegate()->shouldHighlightRow(this, *path))
        return;
    // Remembered so that cellClicked() activates only the cell whose press was accepted here.
    m_pressedCell = cell;
    cell->setHighlighted(true, false);
}

void TableView::cellPressCancelled(TableViewCell* cell)
{
    if (m_pressedCell == cell)
        m_pressedCell = nullptr;
    // Asked whatever isHighlighted() says: a row may draw its hold itself (FKCellBasic).
    cell->setHighlighted(false, true);
}

void TableView::cellClicked(TableViewCell* cell)
{
    const std::optional<IndexPath> path = indexPathForCell(cell);
    // The press was refused or cancelled, or the cell has left its row since: drop the highlight
    // without selecting.
    if (!path || m_pressedCell != cell) {
        cell->setHighlighted(false, true);
        return;
    }
    m_pressedCell = nullptr;
    activateCell(cell);
}

// Selects the cell's row in place of the previous one and reports it. The delegate is told last,
// when the table's state is settled, because it may reload the table or change the selection
// itself.
void TableView::activateCell(TableViewCell* cell)
{
    const std::optional<IndexPath> path = indexPathForCell(cell);
    if (!path)
        return;
    if (m_selected && *m_selected != *path)
        deselectRow(*m_selected, false);
    m_selected = path;
    cell->setSelected(true, false);
    cell->setHighlighted(false, false);
    activeDelegate()->didSelectRow(this, *path);
}

// Selects from code without telling the delegate.
void TableView::selectRow(const IndexPath& indexPath, bool animated, ScrollPosition position)
{
    layoutIfNeeded();
    if (itemIndex(indexPath) < 0)
        return;
    if (m_selected && *m_selected != indexPath)
        deselectRow(*m_selected, false);
    m_selected = indexPath;
    // Scrolls before looking for the cell, since a jump creates the cells at its destination. A
    // row still without one is shown selected when obtainCell() brings it in.
    if (position != ScrollPosition::None)
        scrollToRow(indexPath, position, animated);
    if (TableViewCell* cell = cellForRow(indexPath))
        cell->setSelected(true, animated);
}

void TableView::deselectRow(const IndexPath& indexPath, bool animated)
{
    if (m_selected == indexPath)
        m_selected.reset();
    if (TableViewCell* cell = cellForRow(indexPath)) {
        cell->setHighlighted(false, animated);
        cell->setSelected(false, animated);
    }
}

// ---- Events ---------------------------------------------------------------------------

void TableView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Shorter (an on-screen keyboard took the window's bottom): the row being typed in
    // stays in view, and so keeps its field and the focus.
    if (event->size().height() < event->oldSize().height())
        keepFocusedRowInView();
    // Needed even if the step above scrolled: the viewport's new width and height change what fits
    // and what must be measured again.
    layoutCells();
}

void TableView::keepFocusedRowInView()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !viewport()->isAncestorOf(focus))
        return;
    // Climbs from the focused widget to the cell that holds it. A field in a header or footer has
    // no such cell, and nothing scrolls.
    for (QWidget* up = focus; up && up != viewport(); up = up->parentWidget()) {
        if (auto* cell = qobject_cast<TableViewCell*>(up)) {
            if (const std::optional<IndexPath> path = indexPathForCell(cell)) {
                // The range for the new height, which the layout has not set yet.
                verticalScrollBar()->setMaximum(
                    std::max(0, int(std::ceil(contentHeight())) - viewport()->height()));
                scrollToRow(*path, ScrollPosition::None, false);
            }
            return;
        }
    }
}

// Replaces the base class's scrolling: every cell is placed anew from the bar's value. Changes the
// layout itself makes to the bar are skipped, so its corrections are not reported as scrolling.
void TableView::scrollContentsBy(int, int)
{
    if (m_inLayout)
        return;
    layoutCells();
    emit didScroll();
    activeDelegate()->didScroll(this);
}

bool TableView::event(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) {
        if (!m_customBackground)
            applyBackground(Appearance::background(this));
        for (QWidget* view : std::as_const(m_supplementary)) {
            if (view)
                colourTitleView(view, this);
        }
        // Cells take their colours from the appearance when they are filled: the other
        // appearance (the desktop switched) fills them again, once the change has settled.
        if (isVisible() && !m_reloadForAppearance) {
            // One palette change may be followed by others before the timer fires; the flag keeps
            // them to a single reload.
            m_reloadForAppearance = true;
            QTimer::singleShot(0, this, [this] {
                m_reloadForAppearance = false;
                reloadData();
            });
        }
    }
    return QAbstractScrollArea::event(event);
}

bool TableView::viewportEvent(QEvent* event)
{
    // Rows are brought up to date when the viewport appears, through the queued layout.
    if (event->type() == QEvent::Show)
        setNeedsLayout();
    return QAbstractScrollArea::viewportEvent(event);
}
