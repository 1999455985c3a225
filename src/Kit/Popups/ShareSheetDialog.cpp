/*
 * Builds and runs the bottom sheet that offers a picture, text or address for saving, copying or
 * opening, and holds the replaceable presenter through which it is requested. share() hands the
 * item to the current presenter, and the dialog presenter puts a new sheet over the caller's
 * widget. The constructor turns the item's kind into rows. A click on a row goes through run(),
 * which starts the dismissal once and then performs the action, so the actions carry their own
 * copies of the data instead of reaching back into the sheet.
 */
#include "Kit/Popups/ShareSheetDialog.h"

#include "Kit/Controls/Label.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Popups/AlertController.h"
#include "Kit/Popups/AlertLook.h"
#include "Platform/Strings.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The one place that holds the presenter, filled on first use. It is never left null, because
// setCurrent() puts a dialog presenter in place of null; current() relies on that when it
// dereferences.
std::unique_ptr<SharePresenter>& slot()
{
    static std::unique_ptr<SharePresenter> presenter = std::make_unique<DialogSharePresenter>();
    return presenter;
}

constexpr int cardGap = 8;

} // namespace

SharePresenter& SharePresenter::current()
{
    return *slot();
}

void SharePresenter::setCurrent(std::unique_ptr<SharePresenter> presenter)
{
    // The assignment destroys the previous presenter, so a reference taken from current() earlier
    // must not be used after this.
    slot() = presenter ? std::move(presenter) : std::make_unique<DialogSharePresenter>();
}

void SharePresenter::share(const ShareItem& item, QWidget* presenter)
{
    current().present(item, presenter);
}

void DialogSharePresenter::present(const ShareItem& item, QWidget* presenter)
{
    (new ShareSheetDialog(item, presenter))->presentOver(presenter);
}

ShareSheetDialog::ShareSheetDialog(const ShareItem& item, QWidget* parent)
    : ModalCard(Placement::Bottom, parent)
    , m_item(item)
    , m_sheetCard(new QWidget(this))
    , m_cancelCard(new QWidget(this))
{
    setObjectName(QStringLiteral("shareSheet"));
    setAccessibleName(Strings::text("t_share"));
    setWindowTitle(Strings::text("t_share"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(cardGap);
    layout->addWidget(m_sheetCard);
    layout->addWidget(m_cancelCard);
    m_sheetCard->setObjectName(QStringLiteral("shareCard"));
    m_cancelCard->setObjectName(QStringLiteral("shareCancelCard"));
    // The two cards are plain widgets without a paint event of their own; eventFilter() draws
    // their backgrounds.
    m_sheetCard->installEventFilter(this);
    m_cancelCard->installEventFilter(this);

    m_sheetLayout = new QVBoxLayout(m_sheetCard);
    m_sheetLayout->setContentsMargins(0, 16, 0, 0);
    m_sheetLayout->setSpacing(10);
    auto* title = new Label(Strings::text("t_share"), m_sheetCard);
    title->setObjectName(QStringLiteral("shareTitle"));
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    title->setFont(AlertLook::titleFont());
    m_sheetLayout->addWidget(title);

    switch (item.kind) {
    case ShareItem::Kind::Image:
        m_preview = new QLabel(m_sheetCard);
        m_preview->setObjectName(QStringLiteral("sharePreview"));
        m_preview->setAlignment(Qt::AlignCenter);
        m_preview->setContentsMargins(16, 0, 16, 6);
        setPreviewSide(previewSide);
        m_sheetLayout->addWidget(m_preview);
        break;
    case ShareItem::Kind::Text:
    case ShareItem::Kind::Url: {
        auto* text = new Label(item.kind == ShareItem::Kind::Text ? item.text : item.url.toString(),
                               m_sheetCard);
        text->setObjectName(QStringLiteral("shareText"));
        text->setNumberOfLines(item.kind == ShareItem::Kind::Text ? 4 : 2);
        text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        text->setFont(AlertLook::messageFont());
        text->setContentsMargins(16, 0, 16, 6);
        m_sheetLayout->addWidget(text);
        break;
    }
    }
    // Rows follow each other without gaps, divided by their hairlines.
    auto* rows = new QVBoxLayout;
    rows->setSpacing(0);
    rows->setContentsMargins(0, 0, 0, 0);
    m_sheetLayout->addLayout(rows);
    // From here on the member means the inner layout without gaps. addAction() uses it later, so
    // added rows join the others and not the outer layout with its spacing of 10.
    m_sheetLayout = rows;

    switch (item.kind) {
    case ShareItem::Kind::Image:
        connect(addRow(m_sheetCard, m_sheetLayout, Strings::text("b_save_png"), false),
                &QPushButton::clicked, this, &ShareSheetDialog::saveImage);
        connect(addRow(m_sheetCard, m_sheetLayout, Strings::text("b_copy_image"), false),
                &QPushButton::clicked, this, &ShareSheetDialog::copy);
        break;
    case ShareItem::Kind::Text:
        connect(addRow(m_sheetCard, m_sheetLayout, Strings::text("b_copy"), false),
                &QPushButton::clicked, this, &ShareSheetDialog::copy);
        break;
    case ShareItem::Kind::Url:
        // The address is captured by value twice: `item` is the caller's reference and may be gone
        // by the time of the click, and the inner action must not depend on the sheet.
        connect(addRow(m_sheetCard, m_sheetLayout, Strings::text("b_open"), false),
                &QPushButton::clicked, this,
                [this, url = item.url] { run([url] { QDesktopServices::openUrl(url); }); });
        connect(addRow(m_sheetCard, m_sheetLayout, Strings::text("b_copy"), false),
                &QPushButton::clicked, this, &ShareSheetDialog::copy);
        break;
    }

    auto* cancelLayout = new QVBoxLayout(m_cancelCard);
    cancelLayout->setContentsMargins(0, 0, 0, 0);
    // During this call m_cancelButton is still null, so addRow() appends. Once it is set, later
    // rows go in front of Cancel.
    m_cancelButton = addRow(m_cancelCard, cancelLayout, Strings::text("b_cancel"), true);
    connect(m_cancelButton, &QPushButton::clicked, this, &ShareSheetDialog::cancel);
    // Needs every row and label in place, since it styles the ones that exist now.
    restyle();
}

QPushButton* ShareSheetDialog::addRow(QWidget* card, QVBoxLayout* layout, const QString& title,
                                      bool cancel)
{
    // Shared by the built-in rows, Cancel and addAction(). The list position decides focus order
    // and the default row: with Open, Copy and Cancel present, the size is 3, so a further row is
    // inserted at index 2 and Cancel moves to 3. The layout needs no such care, as Cancel sits in
    // a card of its own.
    auto* button = new QPushButton(title, card);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setMinimumHeight(rowHeight);
    // restyle() reads this property to tell Cancel from the action rows.
    button->setProperty("cancelRow", cancel);
    layout->addWidget(button);
    // Cancel stays last.
    m_buttons.insert(cancel || !m_cancelButton ? m_buttons.size() : m_buttons.size() - 1, button);
    return button;
}

QPushButton* ShareSheetDialog::addAction(const QString& title, std::function<void()> handler,
                                         const QString& objectName)
{
    QPushButton* button = addRow(m_sheetCard, m_sheetLayout, title, false);
    if (!objectName.isEmpty())
        button->setObjectName(objectName);
    connect(button, &QPushButton::clicked, this,
            [this, handler = std::move(handler)] { run(handler); });
    // Style sheets are set button by button, so the new row has none until this runs.
    restyle();
    return button;
}

void ShareSheetDialog::run(const std::function<void()>& action)
{
    if (m_done)
        return;
    // Set before the dismissal starts, so that a second click, or Escape while the sheet is
    // leaving, neither dismisses again nor runs another action.
    m_done = true;
    // The action may outlive the sheet (a file dialog, an error alert): it gets copies.
    const std::function<void()> copy = action;
    dismissCard(true);
    if (copy)
        copy();
}

void ShareSheetDialog::cancel()
{
    // An empty action: the sheet is dismissed and nothing follows. It shares the guard in run(),
    // so cancelling after a row was chosen has no effect.
    run({});
}

void ShareSheetDialog::acceptDefault()
{
    // A focused button wins, Cancel included. Without one the first row is clicked, which is
    // saving for a picture and opening for an address.
    if (QAbstractButton* focused = focusedButton()) {
        focused->click();
        return;
    }
    if (!m_buttons.isEmpty() && m_buttons.first() != m_cancelButton)
        m_buttons.first()->click();
}

QList<QWidget*> ShareSheetDialog::focusChain() const
{
    return {m_buttons.begin(), m_buttons.end()};
}

QRect ShareSheetDialog::placeIn(const QRect& area)
{
    const int width = std::min(sheetWidth, area.width() - 2 * sheetMargin);
    const int room = area.height() - 2 * sheetBottomMargin;
    if (m_preview) {
        // The picture gives way on short windows, so that every row stays reachable.
        setPreviewSide(previewSide);
        // Measured with the picture at full size, so that a window that has grown again gets the
        // large picture back. If the sheet needs 560 and there is room for 500, the side becomes
        // 200 - 60 = 140; if it needs 800, 200 - 300 is negative and the side stops at 48.
        const int full = heightForWidth(width);
        setPreviewSide(std::clamp(previewSide - std::max(0, full - room), 48, previewSide));
    }
    // Below the smallest picture, or with long rows of text, the sheet is held to the room there
    // is. It is centred across the area and stands on the bottom margin.
    const int height = std::min(heightForWidth(width), room);
    return QRect(area.x() + (area.width() - width) / 2,
                 area.y() + area.height() - sheetBottomMargin - height, width, height);
}

void ShareSheetDialog::setPreviewSide(int side)
{
    // Shown at its size in points: share images carry their screen's pixel ratio.
    const qreal ratio = std::max<qreal>(1, m_item.image.devicePixelRatio());
    // Scaling works in pixels and the ratio set afterwards turns them into points. With side 200
    // and ratio 2, an 800 x 400 picture is fitted into 400 x 400, becomes 400 x 200 pixels and
    // shows as 200 x 100 points. It starts from the stored original each time, so repeated
    // resizing does not blur it.
    QImage shown = m_item.image.scaled(QSize(side, side) * ratio, Qt::KeepAspectRatio,
                                       Qt::SmoothTransformation);
    shown.setDevicePixelRatio(ratio);
    m_preview->setPixmap(QPixmap::fromImage(shown));
    // The extra 6 is the label's bottom margin, which leaves the full side for the picture.
    m_preview->setFixedHeight(side + 6);
}

void ShareSheetDialog::restyle()
{
    const bool dark = Appearance::isDark(this);
    for (QPushButton* button : std::as_const(m_buttons)) {
        const bool cancel = button->property("cancelRow").toBool();
        QString sheet = AlertLook::buttonStyleSheet(
            cancel ? AlertAction::Style::Cancel : AlertAction::Style::Default, dark);
        // Cancel is a card of its own: no hairline above it.
        if (cancel)
            sheet += QStringLiteral("QPushButton { border-top: none; }");
        button->setStyleSheet(sheet);
    }
    // The shared text is told from the title by its object name alone, so the name given in the
    // constructor and the one here must match.
    for (Label* label : findChildren<Label*>())
        label->setTextColor(label->objectName() == QLatin1String("shareText")
                                ? Appearance::secondaryLabel(this)
                                : Appearance::label(this));
    update();
}

bool ShareSheetDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Runs before the card handles its own paint event. Returning false lets that event go on, and
    // the rows are painted later, on top of this background.
    if (event->type() == QEvent::Paint && (watched == m_sheetCard || watched == m_cancelCard)) {
        auto* card = static_cast<QWidget*>(watched);
        QPainter painter(card);
        AlertLook::paintCard(painter, card->rect(), Appearance::isDark(this));
        return false;
    }
    return ModalCard::eventFilter(watched, event);
}

QString ShareSheetDialog::savePng(const QImage& image, const QString& path)
{
    if (image.isNull())
        return Strings::text("t_no_data");
    // QSaveFile writes to a temporary file and puts it at `path` only on commit(), so a failed
    // write leaves an existing file there as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        file.cancelWriting();
        return writer.errorString();
    }
    // Errors that show up only when the data is flushed or the file is renamed are reported here.
    if (!file.commit())
        return file.errorString();
    return {};
}

void ShareSheetDialog::saveImage()
{
    // The file dialog runs an event loop of its own, in which the sheet and even the presenter can
    // be deleted. The action therefore holds a guarded pointer and a copy of the image, and does
    // not capture the sheet.
    QPointer<QWidget> presenter = this->presenter();
    run([presenter, image = m_item.image] {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        QString path = QFileDialog::getSaveFileName(
            presenter ? presenter->window() : nullptr, Strings::text("b_save_png"),
            QDir(folder).filePath(QStringLiteral("code.png")), QStringLiteral("PNG (*.png)"));
        // An empty path means the user cancelled the file dialog, which is not an error.
        if (path.isEmpty())
            return;
        if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
            path += QStringLiteral(".png");
        const QString error = savePng(image, path);
        if (!error.isEmpty())
            AlertController::showError(presenter, error);
    });
}

void ShareSheetDialog::copy()
{
    // Captures the whole item by value, as the action runs after the dismissal has begun. An
    // address goes to the clipboard as plain text.
    run([item = m_item] {
        QClipboard* clipboard = QApplication::clipboard();
        switch (item.kind) {
        case ShareItem::Kind::Image:
            clipboard->setImage(item.image);
            break;
        case ShareItem::Kind::Text:
            clipboard->setText(item.text);
            break;
        case ShareItem::Kind::Url:
            clipboard->setText(item.url.toString());
            break;
        }
    });
}
