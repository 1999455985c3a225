#pragma once

#include "Kit/Delegation/DelegatePointer.h"
#include "Views/QRCellCodeItem.h"
#include "Views/QRCellTextFieldDelegate.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

// A titled text field. The field stays disabled until its owner enables it and gives it the
// focus (when the row is tapped); Return or Escape end the editing, the field is disabled
// again and the owner hears the text.
class QRCellTextField : public QRCellCodeItem
{
    Q_OBJECT

public:
    explicit QRCellTextField(QWidget* parent = nullptr);

    static QString reuseIdentifier();

    QLineEdit* textField() const { return m_textField; }
    QRCellTextFieldDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(QRCellTextFieldDelegate* delegate) { m_delegate = delegate; }

    // Enables the field and puts the cursor in it.
    void beginEditing();

    // A message under the field (what is wrong with its text); empty hides it.
    void setMessage(const QString& message);
    QString message() const;

    // The card turns grey while held.
    void setHighlighted(bool highlighted, bool animated) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void updateAppearance() override;

private:
    void endEditing();

    QPointer<QLineEdit> m_textField;
    QPointer<QLabel> m_message;
    DelegatePointer<QRCellTextFieldDelegate> m_delegate;
};
