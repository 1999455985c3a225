/*
 * Shows the application's controls, popups and cells side by side in a light and a dark pane, as a
 * page to try them on. The constructor opens a store in a temporary folder and calls makePane()
 * once for each appearance; each pane inserts its own sample codes into that shared store. The
 * small classes at the top are the delegates and data sources the widgets need, and those made for
 * a pane are its children. run() puts the page in a window and enters the event loop.
 */
#include "Views/Gallery.h"

#include "Extensions/CodeImages.h"
#include "Extensions/CodeText.h"
#include "Kit/Popups/AlertController.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Drawing/BlurView.h"
#include "Kit/Controls/Button.h"
#include "Kit/Drawing/ContinuousCorners.h"
#include "Kit/Popups/FQValuePicker.h"
#include "Kit/Drawing/GradientBackground.h"
#include "Kit/Controls/Label.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Animation/LayerAnimation.h"
#include "Kit/Controls/SPSegmentedControl.h"
#include "Kit/Popups/SharePresenter.h"
#include "Kit/Table/TableView.h"
#include "Kit/Popups/Toast.h"
#include "Kit/Popups/VKPopupView.h"
#include "Model/Code.h"
#include "Model/Location.h"
#include "Model/ManagedObjectContext.h"
#include "Platform/Strings.h"
#include "Views/FKCellBasic.h"
#include "Views/FKCellMessage.h"
#include "Views/FKShadowView.h"
#include "Views/QRCellCode.h"
#include "Views/QRCellCodeItem.h"
#include "Views/QRCellImage.h"
#include "Views/QRGradientButton.h"

#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// The label has no parent yet; adding it to a pane's layout hands it over to the pane.
Label* heading(const QString& text)
{
    auto* label = new Label(text);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    label->setFont(font);
    label->setContentsMargins(0, 14, 0, 4);
    return label;
}

QPushButton* actionButton(const QString& title)
{
    auto* button = new QPushButton(title);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Segments restyled the way the code page does it: white on the accent indicator.
class SegmentStyle : public SPSegmentControlCellStyleDelegate
{
public:
    // The normal colour depends on the pane, black on light and white on dark, so it is passed in;
    // the selected colour is white in both.
    explicit SegmentStyle(QColor normal)
        : m_normal(normal)
    {}
    void selectedState(SPSegmentedControlCell* cell, int) override
    {
        cell->label()->setTextColor(Qt::white);
        // The tint is meant for the icon segments, whose images makeSegments() marks as templates.
        cell->imageView()->setTintColor(Qt::white);
    }
    void normalState(SPSegmentedControlCell* cell, int) override
    {
        cell->label()->setTextColor(m_normal);
        cell->imageView()->setTintColor(m_normal);
    }

private:
    QColor m_normal;
};

// Makes either two segments with icons or three with text only, and gives the control a style
// object of its own.
SPSegmentedControl* makeSegments(QWidget* owner, bool withIcons, bool dark)
{
    auto* control = new SPSegmentedControl;
    control->setFixedSize(300, 40);
    auto* style = new SegmentStyle(dark ? QColor(Qt::white) : QColor(Qt::black));
    // The style is deleted when its control is destroyed, so one style must not be shared between
    // two controls.
    QObject::connect(control, &QObject::destroyed, [style]() { delete style; });
    control->setStyleDelegate(style);
    Layer::of(control)->setBorderColor(AppColors::accentBlue());
    Layer::of(control)->setBorderWidth(1);
    Layer::of(control->indicatorView())->setBackgroundColor(AppColors::accentBlue());
    const QStringList titles =
        withIcons ? QStringList{Strings::text("t_qrcode"), Strings::text("t_barcode")}
                  : QStringList{Strings::text("t_data"), Strings::text("t_url"),
                                Strings::text("t_contact")};
    // Runs parallel to the two titles of the icon variant. The text variant has three titles and
    // must not index this list, which the check in the loop ensures.
    const QStringList icons{QStringLiteral("ic_tabbar_codes"), QStringLiteral("ic_tabbar_barcode")};
    for (int i = 0; i < titles.size(); ++i) {
        auto* cell = new SPSegmentedControlCell;
        cell->label()->setText(titles[i]);
        if (withIcons) {
            cell->imageView()->setImageName(icons[i]);
            cell->imageView()->setTemplate(true);
            cell->setCellLayout(SPSegmentedControlCellLayout::textWithImage);
        }
        control->addCell(cell);
    }
    Q_UNUSED(owner);
    return control;
}

// The code cells of one pane.
class CellsSource : public QObject,
                    public TableViewDataSource,
                    public TableViewDelegate,
                    public QRCellCodeDelegate
{
public:
    // Expects three codes: the first for the image row, the second for the row with an address,
    // the third for the row without. cellForRow() indexes them unchecked, so the source must not
    // be given to a table when the list is empty.
    CellsSource(QWidget* pane, QList<std::shared_ptr<Code>> codes)
        : QObject(pane)
        , m_pane(pane)
        , m_codes(std::move(codes))
    {}

    // One row for each cell type or variant that cellForRow() builds, numbered 0 to 5.
    int numberOfRows(TableView*, int) override { return 6; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& path) override
    {
        switch (path.row) {
        case 0: {
            // The cast is unchecked: it relies on the identifier having been registered for this
            // same class in makePane().
            auto* cell = static_cast<FKCellBasic*>(
                table->dequeueReusableCell(FKCellBasic::reuseIdentifier(), path));
            cell->imageViewIcon()->setImageName(QStringLiteral("ic_settings_share"));
            cell->labelTitle()->setText(Strings::text("t_share"));
            cell->labelSubtitle()->setText(
                QStringLiteral("FKCellBasic: hold it to see it turn grey"));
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
            cell->imageViewCode()->setCode(m_codes[0]);
            return cell;
        }
        case 3:
        case 4: {
            // Rows 3 and 4 share a class but use two prototypes, each with its own identifier.
            const bool withAddress = path.row == 3;
            auto* cell = static_cast<QRCellCode*>(table->dequeueReusableCell(
                withAddress ? QRCellCode::reuseIdentifier()
                            : QRCellCode::reuseIdentifierWithoutAddress(),
                path));
            // Row 3 takes code 1, the link with a location, and row 4 takes code 2, the barcode.
            cell->setCode(m_codes[path.row - 2]);
            cell->setDelegate(this);
            return cell;
        }
        // Row 5, the message row; it also makes sure that each path returns a cell.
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
        // Deselects at once, so the selection does not stay behind after a tap.
        table->deselectRow(path, true);
    }
    void tableViewCellDidTap(FQTableViewCell* cell) override
    {
        // The cast holds because this object is made the delegate of QRCellCode rows only.
        auto* codeCell = static_cast<QRCellCode*>(cell);
        Toast::show(m_pane, Strings::text("t_qrcode"), CodeText::displayText(*codeCell->code()),
                    QStringLiteral("\U0001F44C"));
    }
    void codeCellDidToggleFavorite(QRCellCode* cell, bool favorite) override
    {
        // Writes the new state to the gallery's temporary store, so toggling a favourite here
        // touches none of the user's own codes.
        cell->code()->setFavorite(favorite);
        cell->code()->save();
    }

private:
    // A plain pointer is enough: this object is the pane's child and is destroyed with it.
    QWidget* m_pane;
    QList<std::shared_ptr<Code>> m_codes;
};

class PickerReport : public QObject, public FQValuePickerDelegate
{
public:
    explicit PickerReport(QWidget* pane)
        : QObject(pane)
        , m_pane(pane)
    {}
    void valuePickerDidFinish(FQValuePicker*, const QList<int>&, const QStringList& values) override
    {
        // Joins the values because the picker reports a list of them; with the single column used
        // here the toast shows one.
        Toast::show(m_pane, Strings::text("t_sort"), values.join(QStringLiteral(", ")),
                    QStringLiteral("\U0001F44C"));
    }

private:
    QWidget* m_pane;
};

// A colourful strip under a frosted panel.
class Stripes : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QList<QColor> colors{AppColors::accentBlue(), AppColors::pink(), QColor(255, 204, 0),
                                   QColor(52, 199, 89)};
        // The added pixel makes up for the rounding down. At a width of 300, 300 / 8 is 37 and
        // eight strips would cover only 296 pixels; with 38 they cover 304, and the excess is
        // clipped.
        const int w = width() / 8 + 1;
        // Four colours over eight strips: the index wraps, so each colour appears twice.
        for (int i = 0; i < 8; ++i)
            painter.fillRect(i * w, 0, w, height(), colors[i % colors.size()]);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(22);
        painter.setFont(font);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Glimmet"));
    }
};

} // namespace

// The folder is created in the initializer list because the store's path is formed from it in the
// body. QTemporaryDir removes the folder and its contents when it is destroyed.
Gallery::Gallery(QWidget* parent)
    : ViewController(parent)
    , m_folder(std::make_unique<QTemporaryDir>())
{
    setTitle(QStringLiteral("Gallery"));
    StoreError error;
    // A store that cannot be opened leaves the context null. makePane() tests for that and shows
    // the page without sample codes, so the error is not reported here.
    m_context =
        ManagedObjectContext::open(m_folder->filePath(QStringLiteral("gallery.sqlite")), &error);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makePane(false));
    layout->addWidget(makePane(true));
}

// Defined here because the unique_ptr can only delete a QTemporaryDir where that type is complete.
Gallery::~Gallery() = default;

// Builds one column from top to bottom and returns the scroll area around it. The pane is the
// parent or context of most helpers and connections, so they end together with it.
QWidget* Gallery::makePane(bool dark)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Set on the scroll area and on the pane, so the area around the content has the right
    // background too. The pane's palette is also what Appearance::card() and the alerts below take
    // their colours from.
    scroll->setPalette(Appearance::palette(dark));
    scroll->setAutoFillBackground(true);
    auto* pane = new QWidget;
    pane->setPalette(Appearance::palette(dark));
    pane->setAutoFillBackground(true);
    scroll->setWidget(pane);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(20, 8, 20, 24);
    column->setSpacing(8);
    column->addWidget(
        heading(dark ? QStringLiteral("Dark appearance") : QStringLiteral("Light appearance")));

    // Segmented controls.
    column->addWidget(
        heading(QStringLiteral("Segmented control: tap, drag or swipe the indicator")));
    column->addWidget(makeSegments(pane, false, dark));
    column->addWidget(makeSegments(pane, true, dark));

    // Gradient buttons and the layer steps of the add menu.
    column->addWidget(
        heading(QStringLiteral("Gradient buttons (the + plays the add menu's layer steps)")));
    auto* buttons = new QWidget;
    // The buttons are placed by fixed rectangles and not by a layout, so the row needs a height of
    // its own: 10 above, 52 for the button and 14 below.
    buttons->setFixedHeight(76);
    // A radius of 26 is half of 52, which makes the button a circle. The three buttons start 72
    // apart, at 12, 84 and 156, leaving gaps of 20.
    QRGradientButton* add = QRGradientButton::makeGradientButton(
        AppColors::accentBlue(), AppColors::accentBlueGradient(), QRect(12, 10, 52, 52), 26,
        buttons);
    add->button()->setImageName(QStringLiteral("ic_add"));
    // Insets of 16 on each side leave 20 of the 52 for the icon; the 12.8 used for the other two
    // leaves 26.4.
    add->button()->setImageInsets(QMarginsF(16, 16, 16, 16));
    Layer::of(add->button())->setBorderColor(Qt::white);
    // Shared because the state has to outlive this method, and because a lambda that is not
    // mutable could not change a plain captured bool.
    auto open = std::make_shared<bool>(false);
    connect(add->button(), &QAbstractButton::clicked, add, [add, open]() {
        *open = !*open;
        if (*open) {
            // Opens in two steps of 0.1 s: it grows while turning by 67, then shrinks back while
            // turning by 68. Together that is 135, which turns the plus into a cross.
            LayerAnimation(add->button())
                .step(0.1)
                .scaleBy(0.2)
                .rotateBy(67)
                .borderWidth(1)
                .step(0.1)
                .scaleBy(-0.2)
                .rotateBy(68)
                .borderWidth(2)
                .play();
        } else {
            // Takes the whole 135 back in a single step as long as the two opening steps, and
            // removes the border they added. Changing an angle above means changing this one.
            LayerAnimation(add->button()).step(0.2).rotateBy(-135).borderWidth(0).play();
        }
    });
    QRGradientButton* scan = QRGradientButton::makeGradientButton(
        AppColors::accentBlue(), AppColors::accentBlueGradient(), QRect(84, 10, 52, 52), 26,
        buttons);
    scan->button()->setImageName(QStringLiteral("ic_scan"));
    scan->button()->setImageInsets(QMarginsF(12.8, 12.8, 12.8, 12.8));
    QRGradientButton* generate = QRGradientButton::makeGradientButton(
        AppColors::pink(), AppColors::pinkGradient(), QRect(156, 10, 52, 52), 26, buttons);
    generate->button()->setImageName(QStringLiteral("ic_generate"));
    generate->button()->setImageInsets(QMarginsF(12.8, 12.8, 12.8, 12.8));
    column->addWidget(buttons);
    auto* wide = new QRGradientButton;
    wide->setFixedHeight(50);
    wide->setGradient({AppColors::destructive(), AppColors::destructiveGradient()});
    wide->setCornerRadius(12);
    wide->button()->setText(Strings::text("b_delete"));
    column->addWidget(wide);

    // Corners, shadows and blur.
    column->addWidget(
        heading(QStringLiteral("Continuous corners (left) and circular corners, shadow views")));
    auto* cards = new QWidget;
    cards->setFixedHeight(110);
    auto* cardsRow = new QHBoxLayout(cards);
    cardsRow->setContentsMargins(6, 8, 6, 12);
    cardsRow->setSpacing(20);
    // Two cards alike but for the corner style, so the two curves can be compared directly.
    for (bool continuous : {true, false}) {
        auto* card = new FKShadowView;
        Layer* layer = Layer::of(card);
        layer->setCornerRadius(24);
        layer->setBackgroundColor(Appearance::card(pane));
        // Replaces the shadow that FKShadowView sets on itself with a stronger one, and with black
        // in the dark pane.
        layer->setShadowColor(dark ? QColor(0, 0, 0) : QColor(Qt::lightGray));
        layer->setShadowOpacity(dark ? 0.8 : 0.9);
        layer->setShadowRadius(8);
        flx_setContinuousCorners(card, continuous);
        auto* text = new QVBoxLayout(card);
        text->addWidget(new Label(continuous ? QStringLiteral("flx_continuousCorners")
                                             : QStringLiteral("circular corners")));
        cardsRow->addWidget(card);
    }
    column->addWidget(cards);
    auto* stripes = new Stripes;
    stripes->setFixedHeight(90);
    // A child of the stripes, so it lies on top of them and has their colours behind it. Placed at
    // 15 with a height of 60, it leaves 15 of the 90 free above and below.
    auto* frosted = new BlurView(dark ? BlurView::Style::Dark : BlurView::Style::Light, stripes);
    frosted->setGeometry(30, 15, 200, 60);
    Layer::of(frosted)->setCornerRadius(16);
    Layer::of(frosted)->setMasksToBounds(true);
    column->addWidget(stripes);

    // Popups, alerts, toasts, share sheet.
    column->addWidget(heading(QStringLiteral("Popups, alerts, toasts, share sheet")));
    auto* grid = new QWidget;
    auto* gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    auto* pickerButton = actionButton(QStringLiteral("Value picker"));
    // Made once and shown again on each click, unlike the alerts below, which are made anew each
    // time.
    auto* picker = new FQValuePicker(pane);
    auto* report = new PickerReport(pane);
    // The outer list holds the picker's columns and the inner one a column's rows, so this is a
    // single column of three; the selection below has one index for it.
    picker->setItems({{Strings::text("t_sort_recent"), Strings::text("t_sort_oldest"),
                       Strings::text("t_sort_type")}});
    picker->setSelectedIndexes({0});
    picker->setTitle(Strings::text("t_sort"));
    picker->setDelegate(report);
    connect(pickerButton, &QPushButton::clicked, pane, [picker, pickerButton, this]() {
        // Worked out at the click, since the button gets its place only from the layout and moves
        // with scrolling. mapTo() needs an ancestor of the button, which the gallery is once the
        // pane has been added to it.
        picker->show(QRect(pickerButton->mapTo(this, QPoint()), pickerButton->size()));
    });
    auto* alertButton = actionButton(QStringLiteral("Alert"));
    connect(alertButton, &QPushButton::clicked, pane, [pane]() {
        auto* alert =
            new AlertController(Strings::text("t_qrcode"), Strings::text("msg_save_code"));
        // Copies the pane's palette, so the alert is light or dark like the pane it was opened
        // from and not like the system.
        alert->setPalette(pane->palette());
        alert->addAction(
            AlertAction(Strings::text("b_save"), AlertAction::Style::Default, [pane]() {
                Toast::show(pane, Strings::text("t_qrcode"), Strings::text("t_saved"),
                            QStringLiteral("\U0001F44C"));
            }));
        alert->addAction(AlertAction(Strings::text("b_cancel"), AlertAction::Style::Cancel));
        alert->present(pane);
    });
    auto* deleteButton = actionButton(QStringLiteral("Delete alert"));
    connect(deleteButton, &QPushButton::clicked, pane, [pane]() {
        auto* alert =
            new AlertController(Strings::text("b_delete"), Strings::text("msg_delete_code"));
        alert->setPalette(pane->palette());
        // Has no handler: choosing it deletes no code. The button is there to show the destructive
        // style.
        alert->addAction(AlertAction(Strings::text("b_delete"), AlertAction::Style::Destructive));
        alert->addAction(AlertAction(Strings::text("b_cancel"), AlertAction::Style::Cancel));
        alert->present(pane);
    });
    auto* toastButton = actionButton(QStringLiteral("Toast"));
    connect(toastButton, &QPushButton::clicked, pane, [pane]() {
        Toast::show(pane, Strings::text("t_oops"), Strings::text("t_url_invalid"),
                    QStringLiteral("\U0001F937\U0001F3FB\u200D\u2642\uFE0F"));
    });
    // Connected further down, because its handler needs the sample codes.
    auto* shareButton = actionButton(QStringLiteral("Share"));
    gridLayout->addWidget(pickerButton, 0, 0);
    gridLayout->addWidget(alertButton, 0, 1);
    gridLayout->addWidget(deleteButton, 0, 2);
    gridLayout->addWidget(toastButton, 1, 0);
    gridLayout->addWidget(shareButton, 1, 1);
    column->addWidget(grid);

    // Cells.
    column->addWidget(
        heading(QStringLiteral("Cells (tap a code card, hold it, toggle its favourite)")));
    QList<std::shared_ptr<Code>> codes;
    // Without a store the list stays empty, and both the share button and the table check for
    // that.
    if (m_context) {
        auto link = m_context->insert<Code>();
        CodeText::fillFromText(*link, QStringLiteral("https://glimmet.example.org/welcome"),
                               QRCodeType::qr);
        link->setTimestamp(QDateTime::currentSecsSinceEpoch());
        // Only the link gets a location, so that the row with an address has one to show.
        auto place = m_context->insert<Location>();
        place->setAddress(QStringLiteral("Unter den Linden 1, 10117 Berlin"));
        link->setLocation(place);
        auto bar = m_context->insert<Code>();
        CodeText::fillFromText(*bar, QStringLiteral("4006381333931"), QRCodeType::bar);
        // The time is in seconds, so subtracting 86400 dates the barcode one day before the link.
        bar->setTimestamp(QDateTime::currentSecsSinceEpoch() - 86400);
        bar->setFavorite(true);
        m_context->save();
        // The link is listed twice because the image row and the address row each read their own
        // position.
        codes = {link, link, bar};
    }
    // The list is captured by value, so the shared pointers keep the codes alive for as long as
    // the connection exists. With an empty list the click does nothing.
    connect(shareButton, &QPushButton::clicked, pane, [pane, codes]() {
        if (!codes.isEmpty())
            SharePresenter::share(ShareItem::fromImage(CodeImages::shareImage(*codes.first())),
                                  pane);
    });
    auto* table = new TableView;
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    // Each identifier that CellsSource asks for has to be registered before the table gets its
    // source; a new kind of row needs an entry here as well.
    table->registerCell<FKCellBasic>();
    table->registerCell<QRCellCodeItem>();
    table->registerCell<QRCellImage>();
    table->registerCell<FKCellMessage>();
    // Stands in for registerCell() because this class comes in two prototypes, with and without an
    // address.
    QRCellCode::registerPrototypes(table);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* source = new CellsSource(pane, codes);
    // An empty list would be indexed out of range by rows 2 to 4, so the table is then left
    // without a source and stays blank.
    if (!codes.isEmpty()) {
        table->setDataSource(source);
        table->setDelegate(source);
    }
    // The table sits in a pane that scrolls already, so it gets a fixed height and hides its own
    // scroll bar.
    table->setFixedHeight(700);
    column->addWidget(table);
    // Takes up spare height, so a tall window does not pull the sections apart.
    column->addStretch();
    return scroll;
}

// Needs a QApplication created by the caller. The window lives on the stack for the length of the
// event loop, and the loop's exit code is returned.
int Gallery::run()
{
    AppWindow window;
    window.setWindowTitle(QStringLiteral("Glimmet gallery"));
    window.resize(900, 940);
    window.setRootViewController(new Gallery);
    window.makeKeyAndVisible();
    return QApplication::exec();
}
