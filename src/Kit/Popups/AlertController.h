#pragma once

#include "Kit/Popups/AlertAction.h"

#include <QDialog>
#include <QList>
#include <functional>

class QPushButton;

// A modal alert: a title, a message and buttons in the order added. Cancel and destructive
// buttons are drawn as such. Return presses the first default button, Escape the cancel
// button; either way the alert closes and then runs the button's handler. The alert
// deletes itself once closed.
class AlertController : public QDialog
{
    Q_OBJECT

public:
    AlertController(const QString& title, const QString& message, QWidget* parent = nullptr);

    void addAction(const AlertAction& action);
    const QList<AlertAction>& actions() const { return m_actions; }
    QString title() const { return m_title; }
    QString message() const { return m_message; }

    // Shows the alert over the window of `presenter`, without blocking.
    void present(QWidget* presenter, bool animated = true);
    // Closes the alert and runs the handler of the action at `index` / titled `title`.
    void triggerAction(int index);
    bool triggerAction(const QString& title);

    // The error alert: "t_error" with the message and one "b_ok" cancel button.
    static AlertController* showError(QWidget* presenter, const QString& message);

    // Tests answer alerts instead of seeing them: while a hook is set, present() hands the
    // alert to it and shows nothing. The hook may trigger an action at once or keep the
    // alert for later.
    using PresentationHook = std::function<void(AlertController* alert)>;
    static void setPresentationHook(PresentationHook hook);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuildButtons();
    int preferredIndex() const;
    int cancelIndex() const;

    QString m_title;
    QString m_message;
    QList<AlertAction> m_actions;
    QList<QPushButton*> m_buttons;
    QWidget* m_buttonRow;
    bool m_triggered = false;
};
