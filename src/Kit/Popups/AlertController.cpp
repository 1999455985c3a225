/*
 * Builds an alert card from two labels and a row of buttons, and turns a click, Return, Escape or
 * a call from code into one answer. Each added action rebuilds the row, so m_buttons and m_actions
 * share their indexes, and the click, key and styling code relies on that. The answers meet in
 * triggerAction(int), which lets the first one through, starts the dismissal and then runs the
 * handler. present() either gives the alert to a process-wide hook or passes it on to
 * presentOver().
 */
#include "Kit/Popups/AlertController.h"

#include "Kit/Controls/Label.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Popups/AlertLook.h"
#include "Platform/Strings.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace {

// A function-local static is built on first use, so the hook depends on no start-up order. An
// empty function means that alerts are shown.
AlertController::PresentationHook& hook()
{
    static AlertController::PresentationHook h;
    return h;
}

} // namespace

AlertController::AlertController(const QString& title, const QString& message, QWidget* parent)
    : ModalCard(Placement::Centre, parent)
    , m_title(title)
    , m_message(message)
    , m_titleLabel(new Label(title, this))
    , m_messageLabel(new Label(message, this))
    , m_buttonRow(new QWidget(this))
{
    setObjectName(QStringLiteral("alert"));
    setAccessibleName(title);
    setAccessibleDescription(message);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 18, 0, 0);
    layout->setSpacing(4);
    m_titleLabel->setObjectName(QStringLiteral("alertTitle"));
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_titleLabel->setFont(AlertLook::titleFont());
    m_titleLabel->setContentsMargins(16, 0, 16, 0);
    m_messageLabel->setObjectName(QStringLiteral("alertMessage"));
    m_messageLabel->setNumberOfLines(0);
    m_messageLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_messageLabel->setFont(AlertLook::messageFont());
    m_messageLabel->setContentsMargins(16, 0, 16, 14);
    layout->addWidget(m_titleLabel);
    // An empty message stays out of the layout and so takes no height or spacing; its label is
    // still a child of the card and would show with it unless hidden.
    if (!message.isEmpty())
        layout->addWidget(m_messageLabel);
    else
        m_messageLabel->hide();
    layout->addWidget(m_buttonRow);
    restyle();
}

void AlertController::addAction(const AlertAction& action)
{
    m_actions.append(action);
    rebuildButtons();
}

void AlertController::rebuildButtons()
{
    // The old layout goes first, because a widget takes no new layout while it has one. Deleting a
    // layout leaves its buttons alive, so they are deleted separately.
    delete m_buttonRow->layout();
    qDeleteAll(m_buttons);
    m_buttons.clear();
    // Two buttons side by side; more stack, as phones do.
    QBoxLayout* row = m_actions.size() == 2 ? static_cast<QBoxLayout*>(new QHBoxLayout(m_buttonRow))
                                            : new QVBoxLayout(m_buttonRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < m_actions.size(); ++i) {
        auto* button = new QPushButton(m_actions[i].title(), m_buttonRow);
        button->setObjectName(QStringLiteral("alertButton%1").arg(i));
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::StrongFocus);
        // The index is captured by value. It stays right because actions are only appended, and
        // each append makes new buttons.
        connect(button, &QPushButton::clicked, this, [this, i]() { triggerAction(i); });
        row->addWidget(button);
        m_buttons << button;
    }
    restyle();
}

void AlertController::restyle()
{
    const bool dark = Appearance::isDark(this);
    m_titleLabel->setTextColor(Appearance::label(this));
    m_messageLabel->setTextColor(Appearance::label(this));
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setStyleSheet(AlertLook::buttonStyleSheet(m_actions[i].style(), dark));
    update();
}

QList<QWidget*> AlertController::focusChain() const
{
    return {m_buttons.begin(), m_buttons.end()};
}

int AlertController::preferredIndex() const
{
    // The first match wins: for the styles Cancel, Default, Default the result is 1. Without a
    // default action it is -1.
    for (int i = 0; i < m_actions.size(); ++i) {
        if (m_actions[i].style() == AlertAction::Style::Default)
            return i;
    }
    return -1;
}

int AlertController::cancelIndex() const
{
    for (int i = 0; i < m_actions.size(); ++i) {
        if (m_actions[i].style() == AlertAction::Style::Cancel)
            return i;
    }
    return -1;
}

void AlertController::triggerAction(int index)
{
    // Ignores a second answer, such as a click while the card is still fading after Return, as
    // well as an index out of range.
    if (index < 0 || index >= m_actions.size() || m_triggered)
        return;
    m_triggered = true;
    // The copy keeps the function alive while it runs, even if the alert is deleted meanwhile;
    // after dismissCard() no member is touched.
    const std::function<void()> handler = m_actions[index].handler();
    dismissCard(true);
    if (handler)
        handler();
}

// Returns true once a title matches, even if the alert had already been answered and nothing ran.
// Of equal titles the first is taken.
bool AlertController::triggerAction(const QString& title)
{
    for (int i = 0; i < m_actions.size(); ++i) {
        if (m_actions[i].title() == title) {
            triggerAction(i);
            return true;
        }
    }
    return false;
}

// A lone button answers Escape whatever its style. With several actions and no cancel one among
// them, Escape does nothing and the alert stays.
void AlertController::cancel()
{
    if (cancelIndex() >= 0)
        triggerAction(cancelIndex());
    else if (m_actions.size() == 1)
        triggerAction(0);
}

void AlertController::acceptDefault()
{
    // A focused button answers for itself; otherwise the preferred action. Return never
    // confirms a destructive action that is not focused.
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i]->hasFocus()) {
            triggerAction(i);
            return;
        }
    }
    if (preferredIndex() >= 0)
        triggerAction(preferredIndex());
    else if (m_actions.size() == 1)
        triggerAction(0);
}

void AlertController::present(QWidget* presenter, bool animated)
{
    // An alert handed to the hook enters no layer, so dismissCard() later deletes it directly.
    if (hook()) {
        hook()(this);
        return;
    }
    presentOver(presenter, animated);
}

// The caller doesn't delete the result: it goes after being dismissed, or soon if there is no
// window to show it over. Code that keeps it longer needs a guarded pointer.
AlertController* AlertController::showError(QWidget* presenter, const QString& message)
{
    auto* alert = new AlertController(Strings::text("t_error"), message, presenter);
    alert->addAction(AlertAction(Strings::text("b_ok"), AlertAction::Style::Cancel));
    alert->present(presenter, true);
    return alert;
}

void AlertController::setPresentationHook(PresentationHook h)
{
    hook() = std::move(h);
}

void AlertController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    AlertLook::paintCard(painter, rect(), Appearance::isDark(this));
}
