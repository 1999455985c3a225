/*
 * Lists a set of codes in a table and floats a bar of batch actions over its lower edge. The codes
 * may be set before or after the view is loaded: they are kept either way, and viewDidLoad takes
 * the title's count from them. Rows, actions and keyboard all read the one list in m_codes, and a
 * tap and the Return key both end in openCode. The bar is no part of the table, so it has to be
 * laid out again whenever the screen's size changes.
 */
#include "Controllers/QRScanSessionTVC.h"

#include "Controllers/QRCodeBatchActions.h"
#include "Controllers/QRCodeTVC.h"
#include "Kit/Controls/Button.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Navigation/BarButtonItem.h"
#include "Kit/Navigation/NavigationController.h"
#include "Kit/Navigation/NavigationItem.h"
#include "Model/Code.h"
#include "Model/Location.h"
#include "Platform/Strings.h"
#include "Views/QRCellCode.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <algorithm>

namespace {
constexpr int barMargin = 8;
} // namespace

QRScanSessionTVC::QRScanSessionTVC(QWidget* parent)
    : TableViewController(parent)
{}

void QRScanSessionTVC::setCodes(const CodeQuery::Codes& codes)
{
    m_codes = codes;
    // Before the view is loaded there is no title or table to refresh; viewDidLoad does both from
    // the stored codes.
    if (isViewLoaded()) {
        setTitle(Strings::text("t_scan_session_title").arg(m_codes.size()));
        tableView()->reloadData();
    }
}

void QRScanSessionTVC::viewDidLoad()
{
    TableViewController::viewDidLoad();
    setTitle(Strings::text("t_scan_session_title").arg(m_codes.size()));
    m_doneButton = new BarButtonItem(Strings::text("b_done"), BarButtonItem::Style::Done, this);
    m_doneButton->setObjectName(QStringLiteral("sessionDoneButton"));
    connect(m_doneButton, &BarButtonItem::triggered, this, [this] { dismiss(true); });
    navigationItem()->setRightBarButtonItem(m_doneButton);

    TableView* table = tableView();
    QRCellCode::registerPrototypes(table);
    table->setEstimatedRowHeight(128);
    table->setTableFooterView(new QWidget);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setBackgroundColor(QColor());
    table->setFocusPolicy(Qt::StrongFocus);
    // Key presses go to the table, which holds the focus. The filter lets this screen see the
    // arrow and Return keys first.
    table->installEventFilter(this);

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("sessionBar"));
    Layer* layer = Layer::of(m_bar);
    layer->setCornerRadius(14);
    layer->setShadowColor(Appearance::cardShadow());
    layer->setShadowRadius(6);
    layer->setShadowOpacity(1.0);
    auto* grid = new QGridLayout(m_bar);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setSpacing(2);
    // Makes a button and adds it to m_buttons, but not to the grid: layoutBar picks its row and
    // column from the width.
    const auto add = [&](const char* key, const char* name, std::function<void()> action) {
        auto* button = new Button(m_bar);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(Strings::text(key));
        button->setAccessibleName(Strings::text(key));
        button->setTitleColor(AppColors::accentBlue());
        button->setAdjustsFontSizeToFitWidth(true);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setMinimumHeight(36);
        connect(button, &Button::clicked, this, std::move(action));
        m_buttons << button;
    };
    // The actions read m_codes when clicked, so they work on the list of that moment, not on the
    // one present while loading.
    add("b_copy_all", "sessionCopy", [this] { QRCodeBatchActions::copyTexts(m_codes); });
    add("b_export_csv", "sessionExportCsv", [this] {
        QRCodeBatchActions::exportCodes(m_codes, QRCodeBatchActions::Format::Csv, this);
    });
    add("b_export_json", "sessionExportJson", [this] {
        QRCodeBatchActions::exportCodes(m_codes, QRCodeBatchActions::Format::Json, this);
    });
    add("b_share_text_file", "sessionShare",
        [this] { QRCodeBatchActions::shareAsTextFile(m_codes, this); });
    layoutBar();
}

void QRScanSessionTVC::viewWillAppear(bool animated)
{
    TableViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    // A code may have changed on its own page, so the rows are filled again on each return.
    tableView()->reloadData();
    layoutBar();
}

Button* QRScanSessionTVC::actionButton(const QString& objectName) const
{
    // Null before viewDidLoad has built the bar, and for a name that no button has.
    return m_bar ? m_bar->findChild<Button*>(objectName) : nullptr;
}

void QRScanSessionTVC::layoutBar()
{
    if (!m_bar)
        return;
    auto* grid = static_cast<QGridLayout*>(m_bar->layout());
    const int width = this->width() - 2 * barMargin;
    // A screen 456 wide leaves 456 - 16 = 440, enough for one row of four. At 455 the buttons
    // stand in two rows of two.
    const int columns = width >= 440 ? 4 : 2;
    // Every button leaves the grid before any is added again, because the column count may have
    // changed. Button 2, for instance, moves from row 0, column 2 to row 1, column 0 when four
    // columns become two.
    for (Button* button : std::as_const(m_buttons))
        grid->removeWidget(button);
    for (int i = 0; i < m_buttons.size(); ++i)
        grid->addWidget(m_buttons.at(i), i / columns, i % columns);
    Layer::of(m_bar)->setBackgroundColor(Appearance::card(this));
    const int height = grid->sizeHint().height();
    m_bar->setGeometry(barMargin, this->height() - barMargin - height, width, height);
    m_bar->raise();
    // The lower inset is the bar's height, its margin of 8 and 4 more, so the last row can be
    // scrolled clear of the bar.
    tableView()->setContentInsets(QMargins(0, 4, 0, height + 12));
}

void QRScanSessionTVC::resizeEvent(QResizeEvent* event)
{
    TableViewController::resizeEvent(event);
    layoutBar();
}

int QRScanSessionTVC::numberOfRows(TableView*, int)
{
    return int(m_codes.size());
}

TableViewCell* QRScanSessionTVC::cellForRow(TableView* table, const IndexPath& indexPath)
{
    const std::shared_ptr<Code>& code = m_codes.at(indexPath.row);
    const std::shared_ptr<Location> location = code->location();
    // A location without an address, or with an empty one, counts as none and gets the prototype
    // without an address.
    const bool hasAddress = location && location->address() && !location->address()->isEmpty();
    auto* cell = static_cast<QRCellCode*>(table->dequeueReusableCell(
        hasAddress ? QRCellCode::reuseIdentifier() : QRCellCode::reuseIdentifierWithoutAddress(),
        indexPath));
    cell->setCode(code);
    cell->setDelegate(this);
    if (QWidget* card = cell->subContentView()) {
        Layer* layer = Layer::of(card);
        layer->setBorderColor(AppColors::accentBlue());
        // The ring shows only while the table has the focus. The width is set to 0 for the other
        // rows because a reused cell may still carry the ring.
        layer->setBorderWidth(m_keyboardRow == indexPath.row && table->hasFocus() ? 2 : 0);
    }
    return cell;
}

qreal QRScanSessionTVC::heightForRow(TableView*, const IndexPath&)
{
    return TableView::automaticDimension;
}

void QRScanSessionTVC::tableViewCellDidTap(FQTableViewCell* cell)
{
    const std::optional<IndexPath> path = tableView()->indexPathForCell(cell);
    // The cell may have no row any more, or one past the end of a list set since; the tap is then
    // ignored.
    if (path && path->row < m_codes.size())
        openCode(m_codes.at(path->row));
}

void QRScanSessionTVC::codeCellDidToggleFavorite(QRCellCode* cell, bool favorite)
{
    if (const std::shared_ptr<Code> code = cell->code()) {
        code->setFavorite(favorite);
        // Saved on the spot, as this screen has no later step that would do it.
        code->save();
    }
}

void QRScanSessionTVC::openCode(const std::shared_ptr<Code>& code)
{
    QRCodeTVC::presentPage(this, code, QRCodeTVCMode::view);
}

bool QRScanSessionTVC::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tableView() && event->type() == QEvent::KeyPress && !m_codes.isEmpty()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            // With m_keyboardRow at its initial -1, Down gives 0 and Up gives -2, which is clamped
            // to 0 as well. In a list of five, Down on row 4 stays there. The check for an empty
            // list above also keeps the upper bound from falling below the lower one, which
            // std::clamp does not allow.
            m_keyboardRow = std::clamp(m_keyboardRow + (key == Qt::Key_Down ? 1 : -1), 0,
                                       int(m_codes.size()) - 1);
            tableView()->scrollToRow(IndexPath{0, m_keyboardRow}, TableView::ScrollPosition::None,
                                     false);
            // The ring is drawn in cellForRow, so the rows are loaded again to move it.
            tableView()->reloadData();
            return true;
        }
        // While no row has been chosen, Return goes on to the base class.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_keyboardRow >= 0 &&
            m_keyboardRow < m_codes.size()) {
            openCode(m_codes.at(m_keyboardRow));
            return true;
        }
    }
    return TableViewController::eventFilter(watched, event);
}
