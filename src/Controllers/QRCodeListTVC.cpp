/*
 * Shows the stored codes as a table and turns taps, keys, searches and sort choices into changes
 * of that table. reloadCodes() queries the store into m_codes, and a running search filters that
 * list into m_searchDataSource. rowSource() picks one of the two, and row numbers for cells, taps
 * and the keyboard index into its result. The selection object keeps the checked codes and reports
 * back through selectionChanged(), which swaps the title, the bar buttons and the marks.
 * viewDidLoad() has to build the selection and its buttons before the first selectionChanged()
 * call.
 */
#include "Controllers/QRCodeListTVC.h"

#include "Controllers/QRCodeListSelection.h"
#include "Controllers/QRCodeTVC.h"
#include "Controllers/QRRatePrompt.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Gestures/LongPressGestureRecognizer.h"
#include "Kit/Navigation/BarButtonItem.h"
#include "Kit/Navigation/NavigationController.h"
#include "Kit/Navigation/NavigationItem.h"
#include "Kit/Navigation/Storyboard.h"
#include "Kit/Navigation/TopViewController.h"
#include "Kit/Popups/FQValuePicker.h"
#include "Managers/BTRateApp.h"
#include "Managers/MBHapticManager.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/Location.h"
#include "Platform/Images.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"
#include "Views/FKCellMessage.h"
#include "Views/QRCellCode.h"
#include "Views/SearchBar.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Recolours a picture by its shape alone: SourceIn keeps the alpha of each pixel and replaces its
// colour, so an icon drawn in black comes out in the given tint. A picture that cannot be loaded
// gives a null pixmap.
QPixmap tintedPicture(const QString& name, const QColor& color)
{
    // Drawn at twice the size so it stays sharp on high-density screens.
    const QSize size(48, 48);
    QImage image = Images::image(name, size);
    if (image.isNull())
        return {};
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    // The painter has to let go of the image before the pixmap is made from it.
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(image);
    // 48 pixels at a ratio of 2 are laid out as 24 by 24 units.
    pixmap.setDevicePixelRatio(2);
    return pixmap;
}

} // namespace

QRCodeListTVC::QRCodeListTVC(QWidget* parent)
    : TableViewController(parent)
    , m_pickerSort(new FQValuePicker(this))
{}

QRCodeListTVC::~QRCodeListTVC()
{
    // The picker has this list as its parent and can outlive this destructor for a moment, so it
    // must not keep a delegate whose class part is already gone.
    m_pickerSort->setDelegate(nullptr);
}

BarButtonItem* QRCodeListTVC::makeBarButtonItem(const QString& imageName, QObject* parent)
{
    QIcon icon;
    const QColor tint = AppColors::accentBlue();
    icon.addPixmap(tintedPicture(imageName, tint), QIcon::Normal);
    QColor disabled = tint;
    // The alpha of the tint multiplies that of the picture: a solid pixel ends at 0.3 when
    // disabled, and a half transparent one at 0.15.
    disabled.setAlphaF(0.3f);
    icon.addPixmap(tintedPicture(imageName, disabled), QIcon::Disabled);
    QColor pressed = tint;
    pressed.setAlphaF(0.7f);
    icon.addPixmap(tintedPicture(imageName, pressed), QIcon::Active);
    auto* item = new BarButtonItem(icon, parent);
    item->setObjectName(imageName);
    return item;
}

void QRCodeListTVC::viewDidLoad()
{
    TableViewController::viewDidLoad();
    // No code type yet means a list that sits in a tab; onButtonFavorite() sets the type before
    // pushing its list, so the other branch is the favourites list. That one gets neither a
    // favourite nor a sort button, and both pointers stay null there, which later code checks for.
    if (!m_codeType) {
        const NavigationController* navigation = navigationController();
        m_codeType =
            navigation && navigation->restorationIdentifier() == QLatin1String("QRBarCodeNC")
                ? QRCodeType::bar
                : QRCodeType::qr;
        setTitle(Strings::text(*m_codeType == QRCodeType::qr ? "t_qrcodes" : "t_barcodes"));
        m_favoriteButton = makeBarButtonItem(QStringLiteral("ic_favorite_on"), this);
        m_favoriteButton->setAccessibleName(Strings::text("t_favorites"));
        connect(m_favoriteButton, &BarButtonItem::triggered, this,
                &QRCodeListTVC::onButtonFavorite);
        navigationItem()->setLeftBarButtonItem(m_favoriteButton);
        m_sortButton = makeBarButtonItem(QStringLiteral("ic_sort"), this);
        m_sortButton->setAccessibleName(Strings::text("t_sort"));
        connect(m_sortButton, &BarButtonItem::triggered, this, &QRCodeListTVC::onButtonSort);
    } else {
        setTitle(Strings::text("t_favorites"));
    }
    // Kept because selecting replaces the title with a count. It must be stored before the first
    // selectionChanged() below, which puts m_title back as the title.
    m_title = title();

    m_selection = new QRCodeListSelection(this);
    connect(m_selection, &QRCodeListSelection::changed, this, &QRCodeListTVC::selectionChanged);
    m_selectButton =
        new BarButtonItem(Strings::text("b_select"), BarButtonItem::Style::Plain, this);
    m_selectButton->setObjectName(QStringLiteral("selectButton"));
    connect(m_selectButton, &BarButtonItem::triggered, m_selection, &QRCodeListSelection::begin);
    m_selectAllButton =
        new BarButtonItem(Strings::text("b_select_all"), BarButtonItem::Style::Plain, this);
    m_selectAllButton->setObjectName(QStringLiteral("selectAllButton"));
    connect(m_selectAllButton, &BarButtonItem::triggered, this,
            [this] { m_selection->selectAll(rowSource()); });
    m_doneButton = new BarButtonItem(Strings::text("b_done"), BarButtonItem::Style::Done, this);
    m_doneButton->setObjectName(QStringLiteral("selectionDoneButton"));
    connect(m_doneButton, &BarButtonItem::triggered, m_selection, &QRCodeListSelection::end);
    // Called once by hand to put the idle buttons in the bar. The select, select all and done
    // buttons must exist by now, while the Escape shortcut does not yet, hence the null check on
    // it there.
    selectionChanged();

    setupSearchBar();

    TableView* table = tableView();
    table->registerCell<FKCellMessage>();
    QRCellCode::registerPrototypes(table);
    table->setRowHeight(128);
    // Rows size themselves; they are measured as they come on screen, so long lists stay
    // cheap to reload.
    table->setEstimatedRowHeight(128);
    table->setTableFooterView(new QWidget);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setBackgroundColor(QColor()); // the page colour of the appearance
    table->setContentInsets(QMargins(0, 4, 0, 4));
    table->setFocusPolicy(Qt::StrongFocus);
    // The list rings its row, not itself.
    table->setProperty("kitDrawsOwnFocus", true);
    table->installEventFilter(this);

    m_pickerSort->setDelegate(this);
    m_pickerSort->setTitle(Strings::text("t_sort"));

    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, &QRCodeListTVC::focusSearch);
    auto* all = new QShortcut(QKeySequence::SelectAll, this);
    all->setContext(Qt::WidgetWithChildrenShortcut);
    connect(all, &QShortcut::activated, this, [this] {
        // In the search field Ctrl+A selects its text, not the rows.
        if (m_searchBar && m_searchBar->isFirstResponder())
            return;
        // A search without hits also leaves the row source empty although the table shows a
        // message row, so the shortcut does nothing then.
        if (!rowSource().isEmpty())
            m_selection->selectAll(rowSource());
    });
    // Only while selecting: the search field keeps its own Escape otherwise.
    m_leaveSelection = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_leaveSelection->setContext(Qt::WidgetWithChildrenShortcut);
    // The selectionChanged() call above came too early for this shortcut, so its first state is
    // set here; later changes reach it through selectionChanged().
    m_leaveSelection->setEnabled(m_selection->isActive());
    connect(m_leaveSelection, &QShortcut::activated, m_selection, &QRCodeListSelection::end);

    if (BTRateApp::shouldRequestReview())
        QRRatePrompt::requestReview(this);
}

void QRCodeListTVC::setupSearchBar()
{
    auto* bar = new SearchBar;
    bar->setObjectName(QStringLiteral("searchBar"));
    bar->setBarTintColor(QColor()); // the page colour
    bar->setTintColor(AppColors::accentBlue());
    bar->setDelegate(this);
    bar->setPlaceholder(Strings::text("t_search"));
    bar->resize(bar->sizeHint());
    m_searchBar = bar;
    // The holder's layout takes over the bar and stretches it with the table's width, which a bare
    // header view with a fixed size would not do.
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    tableView()->setTableHeaderView(holder);
}

void QRCodeListTVC::viewWillAppear(bool animated)
{
    TableViewController::viewWillAppear(animated);
    // Queried again on each appearance, since a code may have been edited or deleted on its page
    // in the meantime.
    reloadCodes();
}

void QRCodeListTVC::viewWillDisappear(bool animated)
{
    TableViewController::viewWillDisappear(animated);
    // Ending the selection first restores the normal title and buttons. The search flag is then
    // cleared before updateSearchState(), because that method reads the flag to decide whether to
    // close the search field.
    m_selection->end();
    if (m_isSearching) {
        m_isSearching = false;
        updateSearchState();
    }
}

void QRCodeListTVC::reloadCodes()
{
    m_searchDataSource.clear();
    // Before viewDidLoad() has settled the type there is nothing to query, and the list stays
    // empty.
    if (m_codeType) {
        CodeQuery query;
        query.type = m_codeType;
        query.favoritesOnly = m_favoritesOnly;
        m_codes = query.run(AMCoreData::context(), CodeQuery::storedOrder());
    } else {
        m_codes.clear();
    }
    if (m_sortButton)
        m_sortButton->setEnabled(!m_codes.isEmpty());
    if (m_selectButton)
        m_selectButton->setEnabled(!m_codes.isEmpty());
    // A row number past the new end is dropped: with the keyboard on row 4 and four codes left
    // (rows 0 to 3), 4 >= 4 resets it.
    if (m_keyboardRow && *m_keyboardRow >= m_codes.size())
        m_keyboardRow.reset();
    // Done before the table reloads, so that the cells built next read marks from a selection
    // without vanished codes.
    if (m_selection)
        m_selection->retain(m_codes);
    tableView()->reloadData();
}

const CodeQuery::Codes& QRCodeListTVC::rowSource() const
{
    // Returns a reference to a member, not a copy: it changes under the caller as soon as the
    // codes are reloaded or the search text changes.
    return m_isSearching ? m_searchDataSource : m_codes;
}

QString QRCodeListTVC::messageText() const
{
    if (m_isSearching)
        return Strings::text("msg_nothing_found");
    return Strings::text(m_codeType == QRCodeType::qr ? "t_no_qrcodes" : "t_no_barcodes") +
           QStringLiteral("\n\n") + Strings::text("t_tap_plus_to_add");
}

int QRCodeListTVC::numberOfRows(TableView*, int)
{
    // An empty source still reports one row, which carries the message. Row 0 therefore does not
    // prove that a code exists, and users of a row number compare it with rowSource() first.
    const qsizetype count = rowSource().size();
    return count == 0 ? 1 : int(count);
}

TableViewCell* QRCodeListTVC::cellForRow(TableView* table, const IndexPath& indexPath)
{
    const CodeQuery::Codes& source = rowSource();
    if (source.isEmpty()) {
        auto* cell = static_cast<FKCellMessage*>(
            table->dequeueReusableCell(FKCellMessage::reuseIdentifier(), indexPath));
        cell->label()->setText(messageText());
        cell->label()->setTextColor(Appearance::secondaryLabel(cell));
        return cell;
    }
    const std::shared_ptr<Code>& code = source.at(indexPath.row);
    const std::shared_ptr<Location> location = code->location();
    const bool hasAddress = location && location->address() && !location->address()->isEmpty();
    // Rows with and without an address use separate prototypes. The cast relies on viewDidLoad()
    // having registered both under these identifiers.
    auto* cell = static_cast<QRCellCode*>(table->dequeueReusableCell(
        hasAddress ? QRCellCode::reuseIdentifier() : QRCellCode::reuseIdentifierWithoutAddress(),
        indexPath));
    cell->setCode(code);
    cell->setDelegate(this);
    cell->setSelectionMark(!m_selection || !m_selection->isActive()
                               ? QRCellCode::SelectionMark::None
                           : m_selection->isSelected(code) ? QRCellCode::SelectionMark::Checked
                                                           : QRCellCode::SelectionMark::Unchecked);
    // Touch: holding a row starts selecting with it. setDelegate() above put the cell's own
    // gestures back (and only those), so this one is added each time.
    if (QWidget* card = cell->subContentView()) {
        auto* press = new LongPressGestureRecognizer(card);
        // Alongside the row's own press effect, which claims the press first.
        press->setRecognizesSimultaneously(true);
        // The recogniser's handler may run after the table has dropped the cell, so it holds a
        // guarded pointer and checks it.
        QPointer<QRCellCode> pressed(cell);
        connect(press, &GestureRecognizer::triggered, this, [this, pressed, press] {
            if (press->state() != GestureRecognizer::State::Began || !pressed)
                return;
            // Letting go after the hold can still arrive as a tap, which would toggle the code
            // straight off again; tableViewCellDidTap() skips one tap on this cell.
            m_swallowTap = pressed;
            longPressCode(pressed->code());
        });
    }
    if (QWidget* card = cell->subContentView()) {
        // The keyboard's row carries a ring in the accent colour.
        Layer* layer = Layer::of(card);
        const bool marked = m_keyboardRow == indexPath.row && table->hasFocus();
        layer->setBorderColor(AppColors::accentBlue());
        // The width is written for unmarked rows too, because a reused cell may still carry the
        // ring of its former row.
        layer->setBorderWidth(marked ? 2 : 0);
    }
    return cell;
}

qreal QRCodeListTVC::heightForRow(TableView*, const IndexPath&)
{
    return TableView::automaticDimension;
}

void QRCodeListTVC::tableViewCellDidTap(FQTableViewCell* cell)
{
    // A cell the table no longer shows for a row reports nothing worth opening.
    const std::optional<IndexPath> path = tableView()->indexPathForCell(cell);
    const CodeQuery::Codes& source = rowSource();
    if (!path || path->row >= source.size())
        return;
    // Consumes the release of a long press once; the next tap on the same cell counts again.
    if (m_swallowTap == cell) {
        m_swallowTap = nullptr;
        return;
    }
    const std::shared_ptr<Code>& code = source.at(path->row);
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    // Shift is tested before Ctrl, so Ctrl+Shift+click extends the range. A plain click toggles
    // while selecting and opens the code otherwise.
    if (modifiers & Qt::ShiftModifier)
        m_selection->extendTo(code, source);
    else if ((modifiers & Qt::ControlModifier) || m_selection->isActive())
        m_selection->toggle(code);
    else {
        // Back from the code's page, the keyboard goes on from this row.
        m_keyboardRow = path->row;
        openCode(code);
    }
}

void QRCodeListTVC::longPressCode(const std::shared_ptr<Code>& code)
{
    if (!code)
        return;
    MBHapticManager::shared().impact();
    // Toggling a code that is already checked would uncheck it, so in that case the method just
    // makes sure the mode is on.
    if (!m_selection->isSelected(code))
        m_selection->toggle(code);
    else
        m_selection->begin();
}

void QRCodeListTVC::selectionChanged()
{
    const bool active = m_selection->isActive();
    if (active) {
        setTitle(Strings::text("t_n_selected", int(m_selection->count())));
        navigationItem()->setLeftBarButtonItems({m_selectAllButton});
        navigationItem()->setRightBarButtonItems({m_doneButton});
        navigationItem()->setHidesBackButton(true);
    } else {
        setTitle(m_title);
        // The favourites list has no favourite button and gets an empty left side here.
        navigationItem()->setLeftBarButtonItems(
            m_favoriteButton ? QList<BarButtonItem*>{m_favoriteButton} : QList<BarButtonItem*>{});
        QList<BarButtonItem*> right;
        if (m_sortButton)
            right << m_sortButton;
        right << m_selectButton;
        navigationItem()->setRightBarButtonItems(right);
        navigationItem()->setHidesBackButton(false);
    }
    if (m_selectButton)
        m_selectButton->setEnabled(!m_codes.isEmpty());
    if (m_leaveSelection)
        m_leaveSelection->setEnabled(active);
    updateSelectionMarks();
    // The bar is of no use once the mode ends, so the focus it held goes to the table, where the
    // arrow keys work.
    if (!active && m_selection->actionBar()->hasFocus())
        tableView()->setFocus(Qt::OtherFocusReason);
    // The last rows must not hide under the bar.
    const int bottom = active ? m_selection->actionBar()->height() + 12 : 4;
    // For example, a bar 50 high gives a bottom inset of 62 while selecting, and 4 again
    // afterwards.
    tableView()->setContentInsets(QMargins(0, 4, 0, bottom));
}

void QRCodeListTVC::updateSelectionMarks()
{
    const bool active = m_selection && m_selection->isActive();
    // Updates the cells on screen in place instead of reloading, which keeps the scroll position;
    // rows that scroll in later get their mark in cellForRow().
    for (TableViewCell* cell : tableView()->visibleCells()) {
        auto* codeCell = qobject_cast<QRCellCode*>(cell);
        if (!codeCell)
            continue;
        codeCell->setSelectionMark(!active ? QRCellCode::SelectionMark::None
                                   : m_selection->isSelected(codeCell->code())
                                       ? QRCellCode::SelectionMark::Checked
                                       : QRCellCode::SelectionMark::Unchecked);
    }
}

void QRCodeListTVC::resizeEvent(QResizeEvent* event)
{
    TableViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad() has made the selection. An inactive bar is left
    // alone.
    if (m_selection && m_selection->isActive())
        m_selection->layoutBar();
}

void QRCodeListTVC::codeCellDidToggleFavorite(QRCellCode* cell, bool favorite)
{
    const std::shared_ptr<Code> code = cell->code();
    if (!code)
        return;
    // Stores the change without reloading, so this method does not itself remove an unmarked code
    // from a favourites list; reloadCodes() does that.
    code->setFavorite(favorite);
    code->save();
}

void QRCodeListTVC::openCode(const std::shared_ptr<Code>& code)
{
    QRCodeTVC::presentPage(this, code, QRCodeTVCMode::view);
}

void QRCodeListTVC::onButtonFavorite()
{
    auto* favorites = qobject_cast<QRCodeListTVC*>(
        Storyboard::main().instantiateViewController(QStringLiteral("QRCodeListTVC")));
    if (!favorites || !navigationController()) {
        delete favorites;
        return;
    }
    // Both values must be set before the push: viewDidLoad() takes a type that is already set as
    // the sign of a favourites list.
    favorites->setCodeType(m_codeType);
    favorites->setFavoritesOnly(true);
    navigationController()->pushViewController(favorites, true);
}

void QRCodeListTVC::onButtonSort()
{
    QStringList titles;
    for (QRSort sort : allQRSorts)
        titles << Strings::text(qrSortTitleKey(sort));
    m_pickerSort->setItems({titles});
    const int saved = Settings::shared().order();
    // Picker positions are used directly as stored sort values, so allQRSorts has to list the
    // sorts in the order of their raw values. A stored value that is no known sort preselects the
    // first entry.
    m_pickerSort->setSelectedIndexes({qrSortFromRaw(saved) ? saved : 0});
    // Near the top right corner, where the order button sits.
    const ViewController* top = topViewController();
    const int width = top ? top->width() : window()->width();
    m_pickerSort->show(QRect(width - 20, 24, 0, 0));
}

void QRCodeListTVC::valuePickerDidFinish(FQValuePicker*, const QList<int>& indexes,
                                         const QStringList&)
{
    if (indexes.isEmpty())
        return;
    const int saved = Settings::shared().order();
    const int chosen = indexes.first();
    // Choosing the current order again, or a position that is no sort, leaves both the setting and
    // the table as they are.
    if (chosen == saved || !qrSortFromRaw(chosen))
        return;
    Settings::shared().setOrder(chosen); // written through to the file at once
    reloadCodes();
}

bool QRCodeListTVC::searchBarShouldBeginEditing(SearchBar*)
{
    // A click back into the field of a running search goes on with it.
    if (!m_isSearching) {
        m_isSearching = true;
        updateSearchState();
    }
    return true;
}

void QRCodeListTVC::searchBarTextDidChange(SearchBar*, const QString& text)
{
    if (!m_isSearching) {
        m_isSearching = true;
        updateSearchState();
    }
    // Filters the full list rather than the last result, so deleting a letter brings codes back.
    // The keyboard row is reset because its number may now mean a different code.
    m_searchDataSource = CodeQuery::search(m_codes, text);
    m_keyboardRow.reset();
    tableView()->reloadData();
}

bool QRCodeListTVC::searchBarShouldChangeText(SearchBar* bar, int, int, const QString& replacement)
{
    // Return gives up the field's focus and is not inserted; the search and its results stay.
    if (replacement == QLatin1String("\n")) {
        bar->resignFirstResponder();
        return false;
    }
    return true;
}

void QRCodeListTVC::searchBarCancelButtonClicked(SearchBar* bar)
{
    // The flag goes first, since updateSearchState() closes the field and switches the rows
    // according to it.
    m_isSearching = false;
    updateSearchState();
    bar->setText(QString());
}

void QRCodeListTVC::updateSearchState()
{
    if (!m_isSearching && m_searchBar && m_searchBar->isFirstResponder()) {
        m_searchBar->resignFirstResponder();
        tableView()->setFocus(Qt::OtherFocusReason);
    }
    if (m_searchBar) {
        m_searchBar->setShowsCancelButton(m_isSearching, true);
        m_searchBar->setText(QString());
    }
    m_searchDataSource.clear();
    // Starting or ending a search swaps the list behind the rows, so an old row number would point
    // at some other code.
    m_keyboardRow.reset();
    tableView()->reloadData();
}

void QRCodeListTVC::focusSearch()
{
    // The shortcut works for the whole window, so a list that is hidden must not grab the focus.
    if (isVisible() && m_searchBar)
        m_searchBar->becomeFirstResponder();
}

bool QRCodeListTVC::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tableView()) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            switch (key->key()) {
            case Qt::Key_Down:
                moveKeyboardRow(1);
                return true;
            case Qt::Key_Up:
                moveKeyboardRow(-1);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // The bound check also covers the message row, where the source is empty. Return
                // is consumed either way.
                if (m_keyboardRow && *m_keyboardRow < rowSource().size()) {
                    if (m_selection->isActive())
                        m_selection->toggle(rowSource().at(*m_keyboardRow));
                    else
                        openCode(rowSource().at(*m_keyboardRow));
                }
                return true;
            case Qt::Key_Space:
                if (m_keyboardRow && *m_keyboardRow < rowSource().size()) {
                    // Space toggles outside the mode as well, and so starts a selection from the
                    // keyboard.
                    m_selection->toggle(rowSource().at(*m_keyboardRow));
                    return true;
                }
                break;
            case Qt::Key_Escape:
                // Escape undoes one thing at a time, the selection before the search.
                if (m_selection->isActive()) {
                    m_selection->end();
                    return true;
                }
                if (m_isSearching && m_searchBar) {
                    searchBarCancelButtonClicked(m_searchBar);
                    return true;
                }
                break;
            default:
                break;
            }
        } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            // The focus on the list is on one of its rows, shown from the start.
            if (event->type() == QEvent::FocusIn && !m_keyboardRow && !rowSource().isEmpty())
                m_keyboardRow = 0;
            // Runs for both focus events: gaining the focus draws the ring, losing it removes the
            // ring. The event itself still goes on to the base class below.
            showKeyboardRow();
        }
    }
    return TableViewController::eventFilter(watched, event);
}

void QRCodeListTVC::moveKeyboardRow(int delta)
{
    const int count = int(rowSource().size());
    if (count == 0)
        return;
    // Clamping stops at the ends without wrapping: with five rows, down from row 4 stays at 4 and
    // up from row 0 stays at 0. Without a current row either key starts at row 0.
    const int row = m_keyboardRow ? std::clamp(*m_keyboardRow + delta, 0, count - 1) : 0;
    m_keyboardRow = row;
    // Scrolls first, because showKeyboardRow() only visits cells that are on screen.
    tableView()->scrollToRow(IndexPath{0, row}, TableView::ScrollPosition::None, false);
    showKeyboardRow();
}

void QRCodeListTVC::showKeyboardRow()
{
    const bool focused = tableView()->hasFocus();
    for (TableViewCell* cell : tableView()->visibleCells()) {
        auto* codeCell = qobject_cast<QRCellCode*>(cell);
        if (!codeCell || !codeCell->subContentView())
            continue;
        const std::optional<IndexPath> path = tableView()->indexPathForCell(cell);
        const bool marked = focused && path && m_keyboardRow == path->row;
        Layer* layer = Layer::of(codeCell->subContentView());
        layer->setBorderColor(AppColors::accentBlue());
        layer->setBorderWidth(marked ? 2 : 0);
        codeCell->setProperty("kitKeyboardRow", marked);
        // Screen readers follow the keyboard's row, not only the list.
        if (marked && m_toldRow != codeCell) {
            // Remembered so that redrawing the ring on the same cell does not announce it twice.
            m_toldRow = codeCell;
            QAccessibleEvent told(codeCell, QAccessible::Focus);
            QAccessible::updateAccessibility(&told);
        }
    }
    // Forgotten with the focus, so coming back to the same row announces it again.
    if (!focused)
        m_toldRow = nullptr;
}
