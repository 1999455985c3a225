#pragma once

#include "Kit/Popups/AlertAction.h"
#include "Kit/Popups/ModalCard.h"

#include <QList>
#include <functional>

class Label;
class QPushButton;

// An alert: a title, a message and buttons in the order added, on a card in the middle of
// the presenter's window over its dimmed page (ModalLayer). Cancel and destructive buttons
// are drawn as such. Return presses the focused button or else the first default one,
// Escape the cancel button; either way the alert closes and then runs the button's
// handler. The alert deletes itself once closed; one whose presenter is destroyed goes
// with it, unanswered.
class AlertController : public ModalCard
{
    Q_OBJECT

public:
    AlertController(const QString& title, const QString& message, QWidget* parent = nullptr);

    void addAction(const AlertAction& action);
    const QList<AlertAction>& actions() const { return m_actions; }
    QString title() const { return m_title; }
    QString message() const { return m_message; }
    const QList<QPushButton*>& buttons() const { return m_buttons; }

    // Shows the alert over the window of `presenter`, without blocking; after the alerts and
    // sheets already shown or waiting there.
    void present(QWidget* presenter, bool animated = true);
    // Closes the alert and runs the handler of the action at `index` / titled `title`.
    void triggerAction(int index);
    bool triggerAction(const QString& title);

    void cancel() override;
    void acceptDefault() override;
    QList<QWidget*> focusChain() const override;

    // The error alert: "t_error" with the message and one "b_ok" cancel button.
    static AlertController* showError(QWidget* presenter, const QString& message);

    // Tests answer alerts instead of seeing them: while a hook is set, present() hands the
    // alert to it and shows nothing. The hook may trigger an action at once or keep the
    // alert for later.
    using PresentationHook = std::function<void(AlertController* alert)>;
    static void setPresentationHook(PresentationHook hook);

protected:
    void paintEvent(QPaintEvent* event) override;
    void restyle() override;

private:
    void rebuildButtons();
    int preferredIndex() const;
    int cancelIndex() const;

    QString m_title;
    QString m_message;
    QList<AlertAction> m_actions;
    QList<QPushButton*> m_buttons;
    Label* m_titleLabel;
    Label* m_messageLabel;
    QWidget* m_buttonRow;
    bool m_triggered = false;
};
