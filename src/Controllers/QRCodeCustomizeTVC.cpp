/*
 * Shows a code's colours as six one-row sections that together look like one card, and changes
 * them through a colour picker or a reset button. The picker writes into the code's style record,
 * and the table catches up when the editor appears again. Each reload first draws the code in its
 * colours and reads that picture back; the resulting m_hardToScan then decides both the height of
 * the preview row and whether the warning under it is visible. The code must be set before the
 * view loads, because a code without a style gets its default one there.
 */
#include "Controllers/QRCodeCustomizeTVC.h"

#include "Extensions/CodeImages.h"
#include "Extensions/CodeReader.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/ColorPickerViewController.h"
#include "Kit/Controls/Label.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Drawing/ContinuousCorners.h"
#include "Kit/Drawing/KitFonts.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Drawing/ViewTag.h"
#include "Kit/Navigation/NavigationController.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/Style.h"
#include "Platform/HexColor.h"
#include "Platform/Strings.h"
#include "Views/FKCellBasic.h"
#include "Views/QRCellButton.h"
#include "Views/QRCellCodeItem.h"
#include "Views/QRCellImage.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QPainter>

namespace {

const QString headerIdentifier = QStringLiteral("Header");
const QString footerIdentifier = QStringLiteral("Footer");
const QString imageIdentifier = QStringLiteral("QRCellImage");
const QString colorIdentifier = QStringLiteral("FKCellBasic");
const QString warningName = QStringLiteral("labelScanWarning");
// The preview row is 200 high (codeRowHeight), so an image of this side leaves 32 for the space
// above and below it.
constexpr int previewSide = 168;

// The edge strips are built from a full cell, so its icon and texts have to be hidden to leave a
// plain strip. A part the cell doesn't have is skipped.
void hideTexts(FKCellBasic* cell)
{
    for (QWidget* view :
         {static_cast<QWidget*>(cell->imageViewIcon()), static_cast<QWidget*>(cell->labelTitle()),
          static_cast<QWidget*>(cell->labelSubtitle())}) {
        if (view)
            view->hide();
    }
}

// The top or bottom edge of the card: an empty strip with two rounded corners.
TableViewCell* makeCardEdge(bool top)
{
    auto* cell = new QRCellCodeItem;
    hideTexts(cell);
    if (cell->viewContainer())
        cell->viewContainer()->setFixedHeight(QRCodeCustomizeTVC::cardCornerRadius);
    if (QWidget* card = cell->card()) {
        Layer* layer = Layer::of(card);
        layer->setCornerRadius(QRCodeCustomizeTVC::cardCornerRadius);
        // The header rounds only its upper corners and the footer only its lower ones, so the
        // square rows between them read as one continuous card.
        layer->setMaskedCorners(top ? ContinuousCorners::TopLeft | ContinuousCorners::TopRight
                                    : ContinuousCorners::BottomLeft |
                                          ContinuousCorners::BottomRight);
    }
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    return cell;
}

// The preview: the code image in the middle of the card, and under it the words saying the
// colours are hard to scan, shown only then.
TableViewCell* makePreview()
{
    auto* cell = new QRCellImage;
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    QRImageView* image = cell->imageViewCode();
    QWidget* card = cell->card();
    auto* row = card ? qobject_cast<QBoxLayout*>(card->layout()) : nullptr;
    // Without an image or a box layout there is nothing to rearrange and the cell stays as it was
    // made. It then has no warning label, which cellForRow allows for.
    if (!image || !row)
        return cell;
    image->setFixedSize(previewSide, previewSide);
    // The image moves out of the card's row layout into a new column, since only there can the
    // warning sit under it. The column is then put back into the row with stretch 1.
    row->removeWidget(image);
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    column->addWidget(image, 0, Qt::AlignHCenter);
    auto* warning = new Label(card);
    // cellForRow finds the label again by this name, so the two must use the same constant.
    warning->setObjectName(warningName);
    warning->setNumberOfLines(3);
    warning->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    warning->setFont(KitFonts::system(13, QFont::DemiBold));
    warning->setTextColor(AppColors::destructive());
    warning->hide();
    column->addWidget(warning);
    row->addLayout(column, 1);
    return cell;
}

// A colour row: title, colour text and the swatch in place of the icon.
TableViewCell* makeColorRow()
{
    auto* cell = new QRCellCodeItem;
    if (Label* subtitle = cell->labelSubtitle())
        subtitle->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return cell;
}

// Only these two rows highlight and react to a tap; the others are fixed or have their own button.
bool isColorSection(QRCodeCustomizeSection section)
{
    return section == QRCodeCustomizeSection::background ||
           section == QRCodeCustomizeSection::foreground;
}

} // namespace

QRCodeCustomizeTVC::QRCodeCustomizeTVC(QWidget* parent)
    : TableViewController(parent)
{
    setStoryboardIdentifier(QStringLiteral("QRCodeCustomizeTVC"));
    registerCells();
    // Quitting while the editor is open is leaving it too.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &QRCodeCustomizeTVC::saveIfViewing);
}

void QRCodeCustomizeTVC::setCode(const std::shared_ptr<Code>& code)
{
    m_code = code;
    if (isViewLoaded())
        reloadContent();
}

// The cell type made for each identifier has to fit the static_cast in cellForRow, which checks
// nothing at run time: the image identifier yields a QRCellImage, the colour identifier a kind of
// FKCellBasic.
void QRCodeCustomizeTVC::registerCells()
{
    TableView* table = tableView();
    table->registerCell(headerIdentifier, [] { return makeCardEdge(true); });
    table->registerCell(footerIdentifier, [] { return makeCardEdge(false); });
    table->registerCell(imageIdentifier, [] { return makePreview(); });
    table->registerCell(colorIdentifier, [] { return makeColorRow(); });
    table->registerCell<QRCellButton>();
}

QString QRCodeCustomizeTVC::sectionTitle(QRCodeCustomizeSection section)
{
    switch (section) {
    case QRCodeCustomizeSection::background:
        return Strings::text("t_background");
    case QRCodeCustomizeSection::foreground:
        return Strings::text("t_foreground");
    default:
        return {};
    }
}

void QRCodeCustomizeTVC::viewDidLoad()
{
    TableViewController::viewDidLoad();
    setTitle(Strings::text("b_customize"));
    TableView* table = tableView();
    table->setEstimatedRowHeight(estimatedRowHeight);
    table->setRowHeight(TableView::automaticDimension);
    // An empty footer: nothing drawn below the card.
    table->setTableFooterView(new QWidget);
    table->setBackgroundColor(AppColors::background());

    // A code without colours gets the default ones, stored at once.
    if (m_code && !m_code->style()) {
        ManagedObjectContext* context = AMCoreData::context();
        std::shared_ptr<Style> style = context->insert<Style>();
        style->setBackground(defaultBackground);
        style->setForeground(defaultForeground);
        m_code->setStyle(style);
        m_code->save();
    }
    // Runs after the default style is in place, so that the check sees the colours that will be
    // drawn.
    updateScanCheck();
}

void QRCodeCustomizeTVC::viewWillAppear(bool animated)
{
    TableViewController::viewWillAppear(animated);
    // Back from the picker: show what was picked.
    reloadContent();
}

void QRCodeCustomizeTVC::viewWillDisappear(bool animated)
{
    TableViewController::viewWillDisappear(animated);
    saveIfViewing();
}

void QRCodeCustomizeTVC::saveIfViewing()
{
    // A saved code keeps its new colours in the store even when nothing else saves it after
    // the editor, as for a scanned code opened from the history. A code being added is
    // stored (or dropped) by its page.
    if (m_mode == QRCodeTVCMode::view && m_code)
        m_code->save();
}

// The check comes before the reload because heightForRow and cellForRow both read m_hardToScan;
// the other way round the table would show the result for the previous colours.
void QRCodeCustomizeTVC::reloadContent()
{
    updateScanCheck();
    tableView()->reloadData();
}

int QRCodeCustomizeTVC::numberOfSections(TableView*)
{
    return sectionCount;
}

int QRCodeCustomizeTVC::numberOfRows(TableView*, int)
{
    return 1;
}

// The stored text of a colour row, empty when there is no code, no style or no colour set. It
// serves as subtitle, swatch colour and starting colour of the picker.
QString QRCodeCustomizeTVC::colorText(QRCodeCustomizeSection section) const
{
    const std::shared_ptr<Style> style = m_code ? m_code->style() : nullptr;
    if (!style)
        return {};
    const std::optional<QString>& text =
        section == QRCodeCustomizeSection::background ? style->background() : style->foreground();
    return text.value_or(QString());
}

TableViewCell* QRCodeCustomizeTVC::cellForRow(TableView* table, const IndexPath& indexPath)
{
    // The enum values are the section numbers 0 to 5, so the cast needs no table; a new section
    // needs both an enum value and a higher sectionCount.
    const auto section = QRCodeCustomizeSection(indexPath.section);
    switch (section) {
    case QRCodeCustomizeSection::header:
        return table->dequeueReusableCell(headerIdentifier, indexPath);
    case QRCodeCustomizeSection::footer:
        return table->dequeueReusableCell(footerIdentifier, indexPath);
    case QRCodeCustomizeSection::code: {
        auto* cell =
            static_cast<QRCellImage*>(table->dequeueReusableCell(imageIdentifier, indexPath));
        if (QRImageView* image = cell->imageViewCode())
            image->setCode(m_code);
        // Text and visibility are both set on every pass, because a reused cell may still carry
        // the state from before the colours changed.
        if (auto* warning = cell->findChild<Label*>(warningName)) {
            warning->setText(scanWarning());
            warning->setVisible(m_hardToScan);
        }
        return cell;
    }
    case QRCodeCustomizeSection::background:
    case QRCodeCustomizeSection::foreground: {
        auto* cell =
            static_cast<FKCellBasic*>(table->dequeueReusableCell(colorIdentifier, indexPath));
        const QString text = colorText(section);
        if (cell->labelTitle())
            cell->labelTitle()->setText(sectionTitle(section));
        if (cell->labelSubtitle())
            cell->labelSubtitle()->setText(text);
        if (ImageView* swatch = cell->imageViewIcon()) {
            Layer* layer = Layer::of(swatch);
            layer->setBackgroundColor(HexColor::read(text));
            // The thin grey border keeps the swatch visible when its colour is close to that of
            // the card.
            layer->setBorderWidth(1);
            layer->setBorderColor(AppColors::gray());
            swatch->update();
        }
        return cell;
    }
    case QRCodeCustomizeSection::reset: {
        auto* cell = static_cast<QRCellButton*>(
            table->dequeueReusableCell(QRCellButton::reuseIdentifier(), indexPath));
        QRCellButton::configure(cell->button(), Strings::text("b_reset"), 0);
        if (cell->button())
            cell->button()->setGradient(
                {AppColors::destructive(), AppColors::destructiveGradient()});
        cell->setDelegate(this);
        return cell;
    }
    }
    // Reached only for a number outside the enum; the table still has to be given a cell, so it
    // gets an edge strip.
    return table->dequeueReusableCell(footerIdentifier, indexPath);
}

qreal QRCodeCustomizeTVC::heightForRow(TableView* table, const IndexPath& indexPath)
{
    if (QRCodeCustomizeSection(indexPath.section) != QRCodeCustomizeSection::code)
        return TableView::automaticDimension;
    if (!m_hardToScan)
        return codeRowHeight;
    // Room for the warning under the preview.
    Label measure;
    // The measuring label must match the one built in makePreview: three lines, size 13 demi-bold,
    // and the 8 of column spacing added below. The text width is taken as the table's width less
    // 64, but at least 100. A table 360 wide measures at 296, and a text 32 high there gives a row
    // of 200 + 8 + 32 = 240.
    measure.setNumberOfLines(3);
    measure.setFont(KitFonts::system(13, QFont::DemiBold));
    measure.setText(scanWarning());
    return codeRowHeight + 8 + measure.heightForWidth(std::max(100, table->width() - 64));
}

bool QRCodeCustomizeTVC::shouldHighlightRow(TableView*, const IndexPath& indexPath)
{
    return isColorSection(QRCodeCustomizeSection(indexPath.section));
}

void QRCodeCustomizeTVC::didSelectRow(TableView*, const IndexPath& indexPath)
{
    const auto section = QRCodeCustomizeSection(indexPath.section);
    if (!isColorSection(section))
        return;
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    auto* picker = new ColorPickerViewController;
    picker->setTitle(sectionTitle(section));
    // The tag carries the section (2 for background, 3 for foreground) to colorChanged, which has
    // no other way to know which colour is being picked.
    ViewTag::setTag(picker, indexPath.section);
    Layer::of(picker)->setBackgroundColor(AppColors::background());
    // The starting colour is shown without counting as a pick.
    picker->setSelectedColor(HexColor::read(colorText(section)));
    // The pointer turns null when the picker is destroyed, so the handler never passes on a dead
    // one. With the editor as context object, the connection also ends when the editor does.
    QPointer<ColorPickerViewController> reporter(picker);
    connect(picker, &ColorPickerViewController::colorChanged, this,
            [this, reporter](const QColor& color) {
                if (reporter)
                    colorChanged(reporter, color);
            });
    navigation->pushViewController(picker, true);
}

void QRCodeCustomizeTVC::colorChanged(ColorPickerViewController* picker, const QColor& color)
{
    // Nothing is saved here, however many colours the picker reports; storing is left to the reset
    // button, to saveIfViewing or to the code page.
    const std::shared_ptr<Style> style = m_code ? m_code->style() : nullptr;
    if (!picker || !style)
        return;
    // Only the record changes here; the table shows it when the editor is shown again.
    switch (QRCodeCustomizeSection(ViewTag::tag(picker))) {
    case QRCodeCustomizeSection::background:
        style->setBackground(HexColor::write(color, true));
        break;
    case QRCodeCustomizeSection::foreground:
        style->setForeground(HexColor::write(color, true));
        break;
    default:
        break;
    }
}

void QRCodeCustomizeTVC::buttonTapped(QRCellButton*, int)
{
    if (!m_code)
        return;
    // A code without a style has no colours to put back, but it is still saved and the table
    // reloaded.
    if (const std::shared_ptr<Style> style = m_code->style()) {
        style->setBackground(defaultBackground);
        style->setForeground(defaultForeground);
    }
    // Also stores every colour picked before.
    m_code->save();
    reloadContent();
}

QString QRCodeCustomizeTVC::scanWarning() const
{
    return m_hardToScan ? Strings::text("msg_hard_to_scan") : QString();
}

QImage QRCodeCustomizeTVC::previewImage() const
{
    if (!m_code)
        return {};
    // Whole pixels a module, at most about 1000 pixels: reads as well as the full image, and
    // faster.
    const QImage symbol = CodeImages::fittedImage(*m_code, QSizeF(1000, 1000), 1);
    if (symbol.isNull())
        return {};
    const std::shared_ptr<Style> style = m_code->style();
    const QColor background =
        HexColor::read(style ? style->background().value_or(QString()) : QString());
    // The canvas has exactly the symbol's size, so the symbol is drawn unscaled and its module
    // edges stay sharp for the reader.
    QImage canvas(symbol.size(), QImage::Format_ARGB32_Premultiplied);
    // The card colour goes in first because the background is blended over it: a translucent
    // background lets the card through and changes the contrast, while an opaque one covers it.
    canvas.fill(Appearance::card(this));
    QPainter painter(&canvas);
    painter.fillRect(canvas.rect(), background);
    painter.drawImage(canvas.rect(), symbol);
    // Painting has to end before the image is handed out, as the painter must not be active on it
    // any longer.
    painter.end();
    return canvas;
}

// Sets m_hardToScan by reading the preview back. One result with text in the code's own symbology
// is enough to count as readable, even among other results; an empty result list means hard to
// scan.
void QRCodeCustomizeTVC::updateScanCheck()
{
    const QImage preview = previewImage();
    bool readable = true;
    // A code that can't be drawn gives no warning, as there is nothing to judge. A preview also
    // proves that m_code is set, which the dereference below relies on.
    if (!preview.isNull()) {
        readable = false;
        // Read in its own symbology: another reading of the same bars is no comfort.
        const QString symbology = CodeImages::symbologyOf(*m_code);
        for (const CodeReader::FoundCode& found : CodeReader::readPlain(preview))
            readable = readable || (found.text.has_value() && found.symbology == symbology);
    }
    m_hardToScan = !readable;
}
