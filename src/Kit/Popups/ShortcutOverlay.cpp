/*
 * Lists the keyboard shortcuts usable in a window at this moment and shows them on a card over it,
 * with the window dimmed behind. toggle() either removes the overlay already open or builds a new
 * one, whose constructor takes its rows from entries() once, so the list is a snapshot. toggle()
 * also gives the overlay the focus, which keyPressEvent() needs to receive the key that closes it.
 * Meanwhile event() claims keys ahead of the shortcuts, and a filter on the window keeps overlay
 * and card fitted to its size.
 */
#include "Kit/Popups/ShortcutOverlay.h"

#include "Kit/Drawing/Appearance.h"
#include "Platform/Strings.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// The constructor sets this object name and openOver() searches for it, so both must use the same
// constant or toggle() would stack a second overlay instead of closing the first.
constexpr char overlayName[] = "shortcutOverlay";

// What a standard key does when its shortcut says nothing itself.
QString standardMeaning(const QKeySequence& sequence)
{
    static const QList<QPair<QKeySequence::StandardKey, const char*>> meanings = {
        {QKeySequence::Find, "t_search"},
        {QKeySequence::Paste, "b_scan_paste"},
        {QKeySequence::Open, "b_scan_open_image"},
        {QKeySequence::New, "b_generate"},
        {QKeySequence::Quit, "b_quit"},
    };
    for (const auto& [key, text] : meanings) {
        // A standard key can have several bindings on a platform, so the sequence is looked up
        // among all of them rather than compared with one.
        if (QKeySequence::keyBindings(key).contains(sequence))
            return Strings::text(text);
    }
    if (sequence == QKeySequence(Qt::Key_Escape))
        return Strings::text("t_key_escape");
    // An empty meaning makes entries() leave the shortcut out.
    return {};
}

// isVisible() is true only when every ancestor is shown too, so shortcuts owned by a widget on a
// hidden page drop out. One whose parent is not a widget is left out as well.
bool reachable(const QObject* shortcut)
{
    auto* owner = qobject_cast<const QWidget*>(shortcut->parent());
    return owner && owner->isVisible();
}

} // namespace

ShortcutOverlay* ShortcutOverlay::openOver(const QWidget* window)
{
    return window ? window->findChild<ShortcutOverlay*>(QLatin1String(overlayName),
                                                        Qt::FindDirectChildrenOnly)
                  : nullptr;
}

ShortcutOverlay* ShortcutOverlay::toggle(QWidget* window)
{
    if (ShortcutOverlay* open = openOver(window)) {
        // Deletion waits for the event loop, so hide() is what takes the overlay off the screen at
        // once.
        open->deleteLater();
        open->hide();
        return nullptr;
    }
    auto* overlay = new ShortcutOverlay(window);
    overlay->show();
    overlay->raise();
    overlay->setFocus(Qt::PopupFocusReason);
    return overlay;
}

QList<ShortcutOverlay::Entry> ShortcutOverlay::entries(const QWidget* window)
{
    // One row for each meaning: a shortcut with several bindings (Paste has four on a
    // desktop) shows its first two on that row, not a row for each.
    constexpr qsizetype keysPerRow = 2;
    QList<Entry> list;
    QList<QStringList> keysOfRow;
    QStringList taken;
    // The first meaning given for a key wins. Ctrl+V and then Shift+Ins, both meaning "Paste", end
    // up as one row "Ctrl+V, Shift+Ins"; a third key with that meaning adds nothing to the row.
    const auto add = [&](const QKeySequence& sequence, const QString& meaning) {
        const QString keys = sequence.toString(QKeySequence::NativeText);
        if (keys.isEmpty() || meaning.isEmpty() || taken.contains(keys))
            return;
        // Recorded before the row is looked for, so a key left off a full row still cannot turn up
        // later under another meaning.
        taken << keys;
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list[i].second == meaning) {
                if (keysOfRow[i].size() < keysPerRow) {
                    keysOfRow[i] << keys;
                    list[i].first = keysOfRow[i].join(QStringLiteral(", "));
                }
                return;
            }
        }
        list.append({keys, meaning});
        // keysOfRow runs parallel to list: index i in both is the same row, so whatever appends to
        // one must append to the other.
        keysOfRow.append(QStringList{keys});
    };
    for (const QShortcut* shortcut : window->findChildren<QShortcut*>()) {
        if (!shortcut->isEnabled() || !reachable(shortcut))
            continue;
        // The shortcut's own whatsThis text goes before the standard meaning, which is looked up
        // from its primary key only and then applies to all its keys.
        const QString meaning = shortcut->whatsThis().isEmpty() ? standardMeaning(shortcut->key())
                                                                : shortcut->whatsThis();
        for (const QKeySequence& key : shortcut->keys())
            add(key, meaning);
    }
    for (const QAction* action : window->findChildren<QAction*>()) {
        // The ampersand marks the mnemonic letter in an action's text: "&Open" is listed as
        // "Open".
        if (action->isEnabled() && !action->shortcut().isEmpty() && reachable(action))
            add(action->shortcut(), action->text().remove(QLatin1Char('&')));
    }
    // What every screen understands.
    add(QKeySequence(Qt::Key_Tab), Strings::text("t_key_tab"));
    add(QKeySequence(Qt::Key_Return), Strings::text("t_key_return"));
    list.append({QStringLiteral("\u2191 \u2193 \u2190 \u2192"), Strings::text("t_key_arrows")});
    // The arrows row bypasses add(), so an empty entry keeps the two lists aligned for the rows
    // that follow.
    keysOfRow.append(QStringList());
    // If a shortcut found above already uses Escape, its row stands and this call adds nothing.
    add(QKeySequence(Qt::Key_Escape), Strings::text("t_key_escape"));
    add(QKeySequence(Qt::Key_F1), Strings::text("t_shortcuts"));
    return list;
}

ShortcutOverlay::ShortcutOverlay(QWidget* window)
    : QWidget(window)
    , m_entries(entries(window))
{
    setObjectName(QLatin1String(overlayName));
    // close() therefore frees the overlay, and a pointer kept from toggle() must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(Strings::text("t_shortcuts"));

    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("shortcutCard"));
    m_card->setAutoFillBackground(true);
    QPalette palette = m_card->palette();
    palette.setColor(QPalette::Window, Appearance::card(window));
    palette.setColor(QPalette::WindowText, Appearance::label(window));
    m_card->setPalette(palette);
    auto* layout = new QVBoxLayout(m_card);
    layout->setContentsMargins(20, 16, 20, 16);
    auto* title = new QLabel(Strings::text("t_shortcuts"), m_card);
    QFont titleFont = title->font();
    titleFont.setPixelSize(17);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    layout->addWidget(title);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);
    int row = 0;
    for (const auto& [keys, meaning] : std::as_const(m_entries)) {
        auto* key = new QLabel(keys, m_card);
        key->setObjectName(QStringLiteral("shortcutKey"));
        QFont keyFont = key->font();
        keyFont.setWeight(QFont::DemiBold);
        key->setFont(keyFont);
        auto* text = new QLabel(meaning, m_card);
        text->setWordWrap(true);
        key->setBuddy(text);
        grid->addWidget(key, row, 0, Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(text, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    // The overlay is a plain child, not in a layout of the window, so it has to watch for resizes
    // itself. The window must not be null here.
    window->installEventFilter(this);
    setGeometry(window->rect());
    layoutCard();
}

void ShortcutOverlay::layoutCard()
{
    // Leaves 16 pixels on each side up to a width of 420: a window 400 wide gives a card of 368,
    // one 1000 wide a card of 420.
    const int width = std::min(this->width() - 32, 420);
    // The meanings wrap, so the height depends on the width chosen above. heightForWidth() is not
    // positive when the layout has no such dependence, and the size hint serves instead.
    const int height = std::min(m_card->heightForWidth(width) > 0 ? m_card->heightForWidth(width)
                                                                  : m_card->sizeHint().height(),
                                this->height() - 32);
    m_card->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

bool ShortcutOverlay::event(QEvent* event)
{
    // The overlay keeps every key while it is open, so that no shortcut below it fires.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver the key as an ordinary press to the focused
        // widget, which brings it to keyPressEvent().
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool ShortcutOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        layoutCard();
    }
    return QWidget::eventFilter(watched, event);
}

void ShortcutOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 128));
}

void ShortcutOverlay::keyPressEvent(QKeyEvent* event)
{
    // Modifiers alone do not close it: Ctrl+? is typed with them.
    switch (event->key()) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        return;
    default:
        close();
    }
}

void ShortcutOverlay::mousePressEvent(QMouseEvent*)
{
    // The labels and the card do not handle presses, so a press on them travels up to here and
    // closes the overlay too.
    close();
}
