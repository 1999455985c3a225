#include "Kit/Popups/ShareSheetDialog.h"

#include "Kit/Popups/AlertController.h"
#include "Kit/Controls/Label.h"
#include "Platform/Strings.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QImageWriter>
#include <QLabel>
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
    auto* dialog = new ShareSheetDialog(item, presenter ? presenter->window() : nullptr);
    dialog->setWindowModality(presenter ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->open();
}

ShareSheetDialog::ShareSheetDialog(const ShareItem& item, QWidget* parent)
    : QDialog(parent)
    , m_item(item)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Strings::text("t_share"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    auto addButton = [this, layout](const char* key, void (ShareSheetDialog::*action)()) {
        auto* button = new QPushButton(Strings::text(key), this);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, action);
        layout->addWidget(button);
        return button;
    };
    switch (item.kind) {
    case ShareItem::Kind::Image: {
        auto* preview = new QLabel(this);
        preview->setAlignment(Qt::AlignCenter);
        preview->setPixmap(QPixmap::fromImage(
            item.image.scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        layout->addWidget(preview);
        addButton("b_save_png", &ShareSheetDialog::saveImage)->setDefault(true);
        addButton("b_copy_image", &ShareSheetDialog::copy);
        break;
    }
    case ShareItem::Kind::Text: {
        auto* text = new Label(item.text, this);
        text->setNumberOfLines(4);
        layout->addWidget(text);
        addButton("b_copy", &ShareSheetDialog::copy)->setDefault(true);
        break;
    }
    case ShareItem::Kind::Url: {
        auto* text = new Label(item.url.toString(), this);
        text->setNumberOfLines(2);
        layout->addWidget(text);
        addButton("b_open", &ShareSheetDialog::openAddress)->setDefault(true);
        addButton("b_copy", &ShareSheetDialog::copy);
        break;
    }
    }
    auto* cancel = new QPushButton(Strings::text("b_cancel"), this);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(cancel);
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
