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

namespace {

std::unique_ptr<SharePresenter>& slot()
{
    static std::unique_ptr<SharePresenter> presenter = std::make_unique<DialogSharePresenter>();
    return presenter;
}

} // namespace

SharePresenter& SharePresenter::current()
{
    return *slot();
}

void SharePresenter::setCurrent(std::unique_ptr<SharePresenter> presenter)
{
    slot() = presenter ? std::move(presenter) : std::make_unique<DialogSharePresenter>();
}

void SharePresenter::share(const ShareItem& item, QWidget* presenter)
{
    current().present(item, presenter);
}

void DialogSharePresenter::present(const ShareItem& item, QWidget* presenter)
{
    QWidget* window = presenter ? presenter->window() : nullptr;
    auto* dialog = new ShareSheetDialog(item, window);
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->placeOver(window);
    dialog->open();
}

ShareSheetDialog::ShareSheetDialog(const ShareItem& item, QWidget* parent)
    : QDialog(parent)
    , m_item(item)
    , m_sheetCard(new QWidget(this))
    , m_cancelCard(new QWidget(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Only the two cards are painted; around them the window shows through.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowTitle(Strings::text("t_share"));
    setFixedWidth(sheetWidth);
    if (parent)
        setPalette(parent->palette());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_sheetCard);
    layout->addWidget(m_cancelCard);
    m_sheetCard->setObjectName(QStringLiteral("shareCard"));
    m_cancelCard->setObjectName(QStringLiteral("shareCancelCard"));
    m_sheetCard->installEventFilter(this);
    m_cancelCard->installEventFilter(this);

    auto* sheet = new QVBoxLayout(m_sheetCard);
    sheet->setContentsMargins(0, 16, 0, 0);
    sheet->setSpacing(10);
    auto* title = new Label(Strings::text("t_share"), m_sheetCard);
    title->setObjectName(QStringLiteral("shareTitle"));
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    title->setFont(AlertLook::titleFont());
    sheet->addWidget(title);

    switch (item.kind) {
    case ShareItem::Kind::Image: {
        auto* preview = new QLabel(m_sheetCard);
        preview->setObjectName(QStringLiteral("sharePreview"));
        preview->setAlignment(Qt::AlignCenter);
        // Shown at its size in points: share images carry their screen's pixel ratio.
        QImage shown = item.image.scaled(QSize(previewSide, previewSide) *
                                             std::max<qreal>(1, item.image.devicePixelRatio()),
                                         Qt::KeepAspectRatio, Qt::SmoothTransformation);
        shown.setDevicePixelRatio(std::max<qreal>(1, item.image.devicePixelRatio()));
        preview->setPixmap(QPixmap::fromImage(shown));
        preview->setContentsMargins(16, 0, 16, 6);
        sheet->addWidget(preview);
        break;
    }
    case ShareItem::Kind::Text:
    case ShareItem::Kind::Url: {
        auto* text = new Label(item.kind == ShareItem::Kind::Text ? item.text : item.url.toString(),
                               m_sheetCard);
        text->setObjectName(QStringLiteral("shareText"));
        text->setNumberOfLines(item.kind == ShareItem::Kind::Text ? 4 : 2);
        text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        text->setFont(AlertLook::messageFont());
        text->setContentsMargins(16, 0, 16, 6);
        sheet->addWidget(text);
        break;
    }
    }

    switch (item.kind) {
    case ShareItem::Kind::Image:
        addRow(m_sheetCard, sheet, Strings::text("b_save_png"), &ShareSheetDialog::saveImage,
               false);
        addRow(m_sheetCard, sheet, Strings::text("b_copy_image"), &ShareSheetDialog::copy, false);
        break;
    case ShareItem::Kind::Text:
        addRow(m_sheetCard, sheet, Strings::text("b_copy"), &ShareSheetDialog::copy, false);
        break;
    case ShareItem::Kind::Url:
        addRow(m_sheetCard, sheet, Strings::text("b_open"), &ShareSheetDialog::openAddress, false);
        addRow(m_sheetCard, sheet, Strings::text("b_copy"), &ShareSheetDialog::copy, false);
        break;
    }
    if (!m_buttons.isEmpty())
        m_buttons.first()->setDefault(true);

    auto* cancelLayout = new QVBoxLayout(m_cancelCard);
    cancelLayout->setContentsMargins(0, 0, 0, 0);
    m_cancelButton = addRow(m_cancelCard, cancelLayout, Strings::text("b_cancel"), nullptr, true);
    restyle();
}

QPushButton* ShareSheetDialog::addRow(QWidget* card, QVBoxLayout* layout, const QString& title,
                                      void (ShareSheetDialog::*action)(), bool cancel)
{
    auto* button = new QPushButton(title, card);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("cancelRow", cancel);
    if (action)
        connect(button, &QPushButton::clicked, this, action);
    else
        connect(button, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(button);
    m_buttons << button;
    return button;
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
    for (Label* label : findChildren<Label*>())
        label->setTextColor(label->objectName() == QLatin1String("shareText")
                                ? Appearance::secondaryLabel(this)
                                : Appearance::label(this));
}

void ShareSheetDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

bool ShareSheetDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && (watched == m_sheetCard || watched == m_cancelCard)) {
        auto* card = static_cast<QWidget*>(watched);
        QPainter painter(card);
        AlertLook::paintCard(painter, card->rect(), Appearance::isDark(this));
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

void ShareSheetDialog::placeOver(QWidget* presenter)
{
    adjustSize();
    if (!presenter)
        return;
    const QRect area = presenter->geometry();
    const int width = std::min(sheetWidth, std::max(200, area.width() - 16));
    setFixedWidth(width);
    adjustSize();
    move(area.x() + (area.width() - width) / 2, area.y() + area.height() - 16 - height());
}

QString ShareSheetDialog::savePng(const QImage& image, const QString& path)
{
    if (image.isNull())
        return Strings::text("t_no_data");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        file.cancelWriting();
        return writer.errorString();
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

void ShareSheetDialog::saveImage()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QString path = QFileDialog::getSaveFileName(this, Strings::text("b_save_png"),
                                                QDir(folder).filePath(QStringLiteral("code.png")),
                                                QStringLiteral("PNG (*.png)"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");
    const QString error = savePng(m_item.image, path);
    if (!error.isEmpty()) {
        AlertController::showError(this, error);
        return;
    }
    accept();
}

void ShareSheetDialog::copy()
{
    QClipboard* clipboard = QApplication::clipboard();
    switch (m_item.kind) {
    case ShareItem::Kind::Image:
        clipboard->setImage(m_item.image);
        break;
    case ShareItem::Kind::Text:
        clipboard->setText(m_item.text);
        break;
    case ShareItem::Kind::Url:
        clipboard->setText(m_item.url.toString());
        break;
    }
    accept();
}

void ShareSheetDialog::openAddress()
{
    QDesktopServices::openUrl(m_item.url);
    accept();
}
