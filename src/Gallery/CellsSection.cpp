/*
 * Fills a table with six sample rows, each showing a kind of cell or a variant of one, and lets
 * the code cards be tapped and marked as favorites. The section registers the cell classes, then
 * hands the table to a CellsSource, which builds the rows and answers both the table's and the
 * cards' callbacks. The codes are shared pointers, so a toggled favorite changes the caller's own
 * Code objects.
 */
#include "Gallery/CellsSection.h"

#include "Extensions/CodeText.h"
#include "Kit/Controls/Label.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Popups/Toast.h"
#include "Kit/Table/TableView.h"
#include "Model/Code.h"
#include "Platform/Strings.h"
#include "Views/FKCellBasic.h"
#include "Views/FKCellMessage.h"
#include "Views/QRCellCode.h"
#include "Views/QRCellCodeItem.h"
#include "Views/QRCellImage.h"

#include <QVBoxLayout>

namespace {

// The cells of one pane, and what tapping them does.
class CellsSource : public QObject,
                    public TableViewDataSource,
                    public TableViewDelegate,
                    public QRCellCodeDelegate
{
public:
    // Being a child of the pane, the source is deleted with it, which also covers the raw m_pane
    // pointer.
    CellsSource(QWidget* pane, QList<std::shared_ptr<Code>> codes)
        : QObject(pane)
        , m_pane(pane)
        , m_codes(std::move(codes))
    {}

    // Has to match the switch in cellForRow(), whose default case draws row 5, the last one.
    int numberOfRows(TableView*, int) override { return 6; }
    // The casts are unchecked: they rely on each identifier having been registered for the class
    // it is cast to, which the CellsSection constructor does before it sets the data source.
    TableViewCell* cellForRow(TableView* table, const IndexPath& path) override
    {
        switch (path.row) {
        case 0: {
            auto* cell = static_cast<FKCellBasic*>(
                table->dequeueReusableCell(FKCellBasic::reuseIdentifier(), path));
            cell->imageViewIcon()->setImageName(QStringLiteral("ic_settings_share"));
            cell->labelTitle()->setText(Strings::text("t_share"));
            cell->labelSubtitle()->setText(
                QStringLiteral("FKCellBasic: hold it to see it turn gray"));
            return cell;
        }
        case 1: {
            auto* cell = static_cast<QRCellCodeItem*>(
                table->dequeueReusableCell(QRCellCodeItem::reuseIdentifier(), path));
            cell->imageViewIcon()->setImageName(QStringLiteral("ic_location"));
            cell->imageViewIcon()->setTemplate(true);
            cell->imageViewIcon()->setTintColor(AppColors::accentBlue());
            cell->labelTitle()->setText(Strings::text("b_save_location"));
            cell->labelSubtitle()->setText(QStringLiteral("1 Infinite Loop, Cupertino"));
            return cell;
        }
        case 2: {
            auto* cell = static_cast<QRCellImage*>(
                table->dequeueReusableCell(QRCellImage::reuseIdentifier(), path));
            // Indexing here and in the card rows needs at least three codes; the constructor
            // attaches no source with fewer.
            cell->imageViewCode()->setCode(m_codes[0]);
            return cell;
        }
        case 3:
        case 4: {
            // Rows 3 and 4 use one class under two identifiers, so the layouts with and without an
            // address are kept apart.
            const bool withAddress = path.row == 3;
            auto* cell = static_cast<QRCellCode*>(table->dequeueReusableCell(
                withAddress ? QRCellCode::reuseIdentifier()
                            : QRCellCode::reuseIdentifierWithoutAddress(),
                path));
            // Row 3 shows code 1 and row 4 shows code 2; code 0 belongs to the image row.
            cell->setCode(m_codes[path.row - 2]);
            cell->setDelegate(this);
            return cell;
        }
        default: {
            auto* cell = static_cast<FKCellMessage*>(
                table->dequeueReusableCell(FKCellMessage::reuseIdentifier(), path));
            cell->label()->setText(Strings::text("t_tap_plus_to_add"));
            return cell;
        }
        }
    }
    void didSelectRow(TableView* table, const IndexPath& path) override
    {
        // The selection is taken back at once, so no row stays marked.
        table->deselectRow(path, true);
    }
    void tableViewCellDidTap(FQTableViewCell* cell) override
    {
        // Only the code cards get this object as their delegate, so the cell is a QRCellCode.
        auto* codeCell = static_cast<QRCellCode*>(cell);
        Toast::show(m_pane, Strings::text("t_qrcode"), CodeText::displayText(*codeCell->code()),
                    QStringLiteral("\U0001F44C"));
    }
    void codeCellDidToggleFavorite(QRCellCode* cell, bool favorite) override
    {
        // The value is set before save(), so that what is stored is the new state.
        cell->code()->setFavorite(favorite);
        cell->code()->save();
    }

private:
    QWidget* m_pane;
    QList<std::shared_ptr<Code>> m_codes;
};

} // namespace

CellsSection::CellsSection(bool dark, QList<std::shared_ptr<Code>> codes, QWidget* parent)
    : GallerySection(QStringLiteral("Cells (tap a code card, hold it, toggle its favorite)"), dark,
                     parent)
{
    // Toasts show over the whole pane, not just this section.
    QWidget* pane = parent ? parent : this;
    auto* table = new TableView;
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->registerCell<FKCellBasic>();
    table->registerCell<QRCellCodeItem>();
    table->registerCell<QRCellImage>();
    table->registerCell<FKCellMessage>();
    // The code card registers its own prototypes, as it needs more than one identifier.
    QRCellCode::registerPrototypes(table);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With fewer than three codes the table gets neither source nor delegate and stays empty at
    // its full height.
    if (codes.size() >= 3) {
        auto* source = new CellsSource(pane, codes);
        table->setDataSource(source);
        table->setDelegate(source);
    }
    table->setFixedHeight(700);
    // The table was created without a parent; adding it to the layout gives it one, and with that
    // an owner.
    body()->addWidget(table);
}
