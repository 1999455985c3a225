/*
 * Wraps Qt's file dialog in a bottom sheet and ties their endings together. Escape and Return are
 * passed to the dialog as reject and accept, and the dialog's own signals then dismiss the sheet,
 * with fileChosen emitted only for a selected file. The sheet's width decides whether the dialog
 * shows its full or its narrow form.
 */
#include "Kit/Popups/OpenFileSheet.h"

#include "Kit/Controls/Label.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Popups/AlertLook.h"

#include <QFileDialog>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Below this width the places beside the files leave them too little room.
constexpr int sidebarMinWidth = 560;
} // namespace

OpenFileSheet::OpenFileSheet(const QString& title, const QString& folder,
                             const QStringList& nameFilters, QWidget* parent)
    : ModalCard(Placement::Bottom, parent)
    , m_title(new Label(title, this))
    , m_dialog(new QFileDialog(this, title, folder))
{
    setObjectName(QStringLiteral("openFileSheet"));
    setAccessibleName(title);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 14, 12, 12);
    layout->setSpacing(8);
    m_title->setObjectName(QStringLiteral("openFileTitle"));
    m_title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_title->setFont(AlertLook::titleFont());
    layout->addWidget(m_title);

    // A plain widget in the sheet, not a window: Qt's own dialog, drawn by us.
    m_dialog->setWindowFlags(Qt::Widget);
    // Set ahead of the other dialog properties: the child widgets that resizeEvent adjusts exist
    // only in Qt's own dialog.
    m_dialog->setOption(QFileDialog::DontUseNativeDialog);
    m_dialog->setFileMode(QFileDialog::ExistingFile);
    m_dialog->setAcceptMode(QFileDialog::AcceptOpen);
    m_dialog->setNameFilters(nameFilters);
    m_dialog->setDirectory(folder);
    m_dialog->selectFile(QString());
    m_dialog->setSizeGripEnabled(false);
    m_dialog->setMinimumSize(0, 0);
    layout->addWidget(m_dialog, 1);

    connect(m_dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        // The sheet is already leaving when listeners get the path, so isShown() is false in their
        // handlers.
        dismissCard(true);
        emit fileChosen(path);
    });
    connect(m_dialog, &QDialog::rejected, this, [this] { dismissCard(true); });
    restyle();
}

void OpenFileSheet::cancel()
{
    // Rejecting the dialog emits rejected, whose handler dismisses the sheet, so its Cancel button
    // and Escape share one way out.
    m_dialog->reject();
}

// QFileDialog makes accept() protected, hence the cast to QDialog; the call is virtual and still
// runs the file dialog's version.
void OpenFileSheet::acceptDefault()
{
    // As the dialog's Open button: nothing happens until a file is named.
    static_cast<QDialog*>(m_dialog)->accept();
}

// Takes all the room up to the maximums instead of following the size hint. An area of 375 by 667
// allows at most 359 by 635, with the bottom edge at 651.
QRect OpenFileSheet::placeIn(const QRect& area)
{
    const int width = std::min(maxWidth, area.width() - 2 * sheetMargin);
    const int height = std::min(maxHeight, area.height() - 2 * sheetBottomMargin);
    return QRect(area.x() + (area.width() - width) / 2,
                 area.y() + area.height() - sheetBottomMargin - height, width, height);
}

void OpenFileSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    AlertLook::paintCard(painter, rect(), Appearance::isDark(this));
}

void OpenFileSheet::resizeEvent(QResizeEvent* event)
{
    ModalCard::resizeEvent(event);
    // A phone's width: the names alone, without the places beside them or the columns of
    // size, type and date.
    const bool wide = width() >= sidebarMinWidth;
    // Found by the object name Qt gives it; if the lookup fails, only the view mode changes.
    if (auto* sidebar = m_dialog->findChild<QWidget*>(QStringLiteral("sidebar")))
        sidebar->setVisible(wide);
    const QFileDialog::ViewMode mode = wide ? QFileDialog::Detail : QFileDialog::List;
    if (m_dialog->viewMode() != mode)
        m_dialog->setViewMode(mode);
}

void OpenFileSheet::restyle()
{
    const bool dark = Appearance::isDark(this);
    QPalette palette = Appearance::palette(dark);
    // The dialog's background takes the card's colour, so it blends into the card painted behind
    // it.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Window, AlertLook::cardColor(dark));
    m_dialog->setPalette(palette);
    m_title->setTextColor(Appearance::label(this));
    update();
}
