/*
 * Turns focus changes into show and hide calls on the on-screen keyboard. Each change only starts
 * a timer; when it fires, the widget then focused decides.
 */
#include "App/KeyboardFollower.h"

#include "Platform/OnScreenKeyboard.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

KeyboardFollower::KeyboardFollower(std::unique_ptr<OnScreenKeyboard> keyboard, QObject* parent)
    : QObject(parent)
    , m_keyboard(std::move(keyboard))
{
    // With a zero interval the timer fires once the pending events are handled, and restarting it
    // folds a burst of changes into one apply().
    m_settle.setSingleShot(true);
    m_settle.setInterval(0);
    connect(&m_settle, &QTimer::timeout, this, &KeyboardFollower::apply);
    connect(qApp, &QApplication::focusChanged, this, &KeyboardFollower::onFocusChanged);
}

// Defined here because the header only declares OnScreenKeyboard, and the unique_ptr needs the
// full type to delete it.
KeyboardFollower::~KeyboardFollower() = default;

bool KeyboardFollower::isEditable(const QWidget* widget)
{
    if (!widget || !widget->isEnabled())
        return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    return widget->testAttribute(Qt::WA_InputMethodEnabled);
}

void KeyboardFollower::onFocusChanged()
{
    m_settle.start();
}

void KeyboardFollower::apply()
{
    // A window that lost the focus to another program leaves the keyboard to that program.
    const QWidget* focus = QApplication::focusWidget();
    if (!focus && !QApplication::activeWindow())
        return;
    const int shown = isEditable(focus) ? 1 : 0;
    // m_shown starts at -1, so the first result is passed on even if it is a hide; after that,
    // only changes are.
    if (shown == m_shown || !m_keyboard)
        return;
    m_shown = shown;
    m_keyboard->setVisible(shown == 1);
}
