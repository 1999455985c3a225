/*
 * Each change of folder, whether from the constructor, a double click, Return, Backspace or the up
 * button, goes through openFolder, which keeps the stored path, the list's root, the label and the
 * up button in step. The model is rooted once at the top of the file system, and browsing only
 * moves the list's root index within it. The choose button emits the stored folder, not the
 * highlighted row, and nothing here closes the widget.
 */
#include "Kit/Popups/FolderBrowser.h"

#include "Kit/Controls/Label.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Popups/AlertLook.h"
#include "Platform/Strings.h"

#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

FolderBrowser::FolderBrowser(const QString& start, QWidget* parent)
    : QWidget(parent)
    , m_model(new QFileSystemModel(this))
    , m_path(new Label(this))
    , m_list(new QListView(this))
    , m_up(new QPushButton(Strings::text("b_parent_folder"), this))
    , m_choose(new QPushButton(Strings::text("b_use_folder"), this))
{
    setObjectName(QStringLiteral("folderBrowser"));
    // Files are filtered out, and so are the "." and ".." entries, which leaves the up button and
    // Backspace as the ways to a parent.
    m_model->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QDir::rootPath());
    m_list->setModel(m_model);
    m_list->setObjectName(QStringLiteral("folderList"));
    m_list->setAccessibleName(Strings::text("t_contacts_folder"));
    m_list->setMinimumHeight(160);
    m_list->setUniformItemSizes(true);
    m_list->installEventFilter(this);
    m_path->setObjectName(QStringLiteral("folderPath"));
    m_path->setFont(AlertLook::messageFont());
    m_path->setNumberOfLines(2);
    m_up->setObjectName(QStringLiteral("folderUp"));
    m_choose->setObjectName(QStringLiteral("folderChoose"));
    for (QPushButton* button : {m_up, m_choose}) {
        // Inside a QDialog an auto-default button could be pressed by a Return meant for another
        // control.
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setMinimumHeight(40);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 4, 16, 4);
    layout->setSpacing(4);
    layout->addWidget(m_path);
    layout->addWidget(m_list, 1);
    // One above the other: side by side, longer languages' titles do not fit a phone.
    layout->addWidget(m_up);
    layout->addWidget(m_choose);

    connect(m_list, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { openFolder(m_model->filePath(index)); });
    connect(m_up, &QPushButton::clicked, this, [this] {
        // From /home/user/Music cdUp() moves to /home/user; at a root it fails and the folder
        // stays as it is.
        QDir dir(m_folder);
        if (dir.cdUp())
            openFolder(dir.absolutePath());
    });
    connect(m_choose, &QPushButton::clicked, this, [this] { emit chosen(m_folder); });

    const QFileInfo info(start);
    // A start that is empty, missing or a file falls back to the home folder, since openFolder
    // would ignore it and leave m_folder empty.
    openFolder(info.isDir() ? info.absoluteFilePath() : QDir::homePath());
    restyle();
}

void FolderBrowser::openFolder(const QString& path)
{
    // A folder removed since it was listed is ignored, so m_folder and the view keep the last one
    // opened.
    if (!QFileInfo(path).isDir())
        return;
    m_folder = QDir(path).absolutePath();
    m_list->setRootIndex(m_model->index(m_folder));
    m_path->setText(QDir::toNativeSeparators(m_folder));
    m_up->setEnabled(!QDir(m_folder).isRoot());
}

bool FolderBrowser::eventFilter(QObject* watched, QEvent* event)
{
    // Return opens the folder under the cursor; it must not also save the sheet around.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // With no current row nothing opens, yet the key is still consumed.
            if (m_list->currentIndex().isValid())
                openFolder(m_model->filePath(m_list->currentIndex()));
            return true;
        }
        if (key == Qt::Key_Backspace) {
            // Going through click() respects the disabled state, so Backspace at a root does
            // nothing.
            m_up->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FolderBrowser::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

void FolderBrowser::restyle()
{
    const bool dark = Appearance::isDark(this);
    m_path->setTextColor(Appearance::secondaryLabel(this));
    m_list->setStyleSheet(
        QStringLiteral("QListView { border: 1px solid %1; border-radius: 8px; background: %2;"
                       " color: %3; font-size: 15px; }")
            .arg(dark ? QStringLiteral("rgba(255,255,255,60)") : QStringLiteral("rgba(0,0,0,50)"),
                 dark ? QStringLiteral("#1C1C1E") : QStringLiteral("#FFFFFF"),
                 Appearance::label(this).name()));
    // The extra rules come last because, at equal specificity, the later rule wins in a style
    // sheet.
    const QString buttons = AlertLook::buttonStyleSheet(AlertAction::Style::Default, dark) +
                            QStringLiteral("QPushButton { border-top: none; font-size: 15px; }"
                                           "QPushButton:disabled { color: gray; }");
    m_up->setStyleSheet(buttons);
    m_choose->setStyleSheet(buttons);
}
