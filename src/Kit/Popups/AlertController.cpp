#include "Kit/Popups/AlertController.h"

#include "Kit/Controls/Label.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Popups/AlertLook.h"
#include "Platform/Strings.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

AlertController::PresentationHook& hook()
{
    static AlertController::PresentationHook h;
    return h;
}

} // namespace

AlertController::AlertController(const QString& title, const QString& message, QWidget* parent)
    : QDialog(parent)
    , m_title(title)
    , m_message(message)
    , m_buttonRow(new QWidget(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowTitle(title);
    setFixedWidth(270);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 18, 0, 0);
    layout->setSpacing(4);
    auto* titleLabel = new Label(title);
    titleLabel->setObjectName(QStringLiteral("alertTitle"));
    titleLabel->setNumberOfLines(0);
    titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    titleLabel->setFont(AlertLook::titleFont());
    titleLabel->setContentsMargins(16, 0, 16, 0);
    auto* messageLabel = new Label(message);
    messageLabel->setObjectName(QStringLiteral("alertMessage"));
    messageLabel->setNumberOfLines(0);
    messageLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    messageLabel->setFont(AlertLook::messageFont());
    messageLabel->setContentsMargins(16, 0, 16, 14);
    layout->addWidget(titleLabel);
    if (!message.isEmpty())
        layout->addWidget(messageLabel);
    else
        messageLabel->hide();
    layout->addWidget(m_buttonRow);
}

void AlertController::addAction(const AlertAction& action)
{
    m_actions.append(action);
    rebuildButtons();
}

void AlertController::rebuildButtons()
{
    delete m_buttonRow->layout();
    qDeleteAll(m_buttons);
    m_buttons.clear();
    // Two buttons side by side; more stack, as phones do.
    QBoxLayout* row = m_actions.size() == 2 ? static_cast<QBoxLayout*>(new QHBoxLayout(m_buttonRow))
                                            : new QVBoxLayout(m_buttonRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const bool dark = Appearance::isDark(this);
    for (int i = 0; i < m_actions.size(); ++i) {
        auto* button = new QPushButton(m_actions[i].title(), m_buttonRow);
        button->setStyleSheet(AlertLook::buttonStyleSheet(m_actions[i].style(), dark));
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, i]() { triggerAction(i); });
        row->addWidget(button);
        m_buttons << button;
    }
}

int AlertController::preferredIndex() const
{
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
    if (index < 0 || index >= m_actions.size() || m_triggered)
        return;
    m_triggered = true;
    const std::function<void()> handler = m_actions[index].handler();
    close();
    if (handler)
        handler();
}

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

void AlertController::present(QWidget* presenter, bool animated)
{
    Q_UNUSED(animated);
    if (hook()) {
        hook()(this);
        return;
    }
    QWidget* window = presenter ? presenter->window() : nullptr;
    if (window && parentWidget() != window) {
        const Qt::WindowFlags flags = windowFlags();
        setParent(window);
        setWindowFlags(flags);
    }
    setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    if (window)
        setPalette(window->palette());
    rebuildButtons();
    // The title and message wrap within the alert's width; the layout only knows their
    // one-line height, so each is given the height its wrapped lines take.
    for (Label* label : findChildren<Label*>())
        label->setMinimumHeight(label->heightForWidth(width()));
    adjustSize();
    if (window)
        move(window->geometry().center() - rect().center());
    open();
}

AlertController* AlertController::showError(QWidget* presenter, const QString& message)
{
    auto* alert = new AlertController(Strings::text("t_error"), message);
    alert->addAction(AlertAction(Strings::text("b_ok"), AlertAction::Style::Cancel));
    alert->present(presenter, true);
    return alert;
}

void AlertController::setPresentationHook(PresentationHook h)
{
    hook() = std::move(h);
}

void AlertController::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // A focused button answers for itself; otherwise the preferred action.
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
        return;
    }
    case Qt::Key_Escape:
        if (cancelIndex() >= 0)
            triggerAction(cancelIndex());
        else if (m_actions.size() == 1)
            triggerAction(0);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void AlertController::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    setFocus();
}

void AlertController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    AlertLook::paintCard(painter, rect(), Appearance::isDark(this));
}
