#pragma once

#include "Kit/Popups/ModalCard.h"

#include <QList>
#include <functional>

class Label;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// A sheet that edits one line of text, coming up from the bottom of the presenter's window
// in the look of the kit's alerts: a title, a message saying what the text is for, the
// field, rows of the caller's own (such as choosing a folder), and Cancel and Save side by
// side. Save asks the validator first: a text it refuses keeps the sheet open with the
// validator's message under the field, so nothing typed is lost. Return saves, Escape and
// a press on the dim cancel.
class TextFieldSheet : public ModalCard
{
    Q_OBJECT

public:
    // The empty text accepts; anything else is shown as the reason the text was refused.
    using Validator = std::function<QString(const QString& text)>;

    TextFieldSheet(const QString& title, const QString& message, const QString& text,
                   QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QLineEdit* field() const { return m_field; }
    QPushButton* saveButton() const { return m_saveButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    // The validator's last refusal, empty while there is none.
    QString error() const;

    void setValidator(Validator validator) { m_validator = std::move(validator); }
    // A row under the field that acts without closing the sheet.
    QPushButton* addAction(const QString& title, std::function<void()> handler,
                           const QString& objectName = {});
    // A view of the caller's shown between the field and the buttons (the sheet grows), or
    // none; the sheet takes it.
    void setExtension(QWidget* extension);
    QWidget* extension() const { return m_extension; }

    // The text trimmed, validated and, when accepted, handed to accepted() as the sheet
    // closes. Returns whether it was accepted.
    bool save();

    void cancel() override;
    void acceptDefault() override;
    QList<QWidget*> focusChain() const override;

signals:
    void accepted(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void restyle() override;

private:
    QString m_title;
    Validator m_validator;
    Label* m_titleLabel;
    Label* m_messageLabel;
    Label* m_errorLabel;
    QLineEdit* m_field;
    QVBoxLayout* m_layout;
    QVBoxLayout* m_rows;
    QList<QPushButton*> m_actionButtons;
    QWidget* m_extension = nullptr;
    QPushButton* m_cancelButton;
    QPushButton* m_saveButton;
    bool m_done = false;
};
