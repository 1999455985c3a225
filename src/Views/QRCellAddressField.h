#pragma once

#include "Views/QRCellCodeItem.h"

#include <QLineEdit>
#include <QPointer>



// A titled text field of the address editor, drawn as a card row. The field stays disabled
// until its owner begins editing (when the row is tapped); Return, Escape or leaving the
// field end the editing, the field is disabled again and the owner hears the text.
class QRCellAddressField : public QRCellCodeItem
{
    Q_OBJECT

public:
    explicit QRCellAddressField(QWidget* parent = nullptr);

    static QString reuseIdentifier();

    QLineEdit* textField() const { return m_textField; }
    // Enables the field and puts the cursor in it.
    void beginEditing();
    // Grey while held, the card's colour otherwise.
    void setHighlighted(bool highlighted, bool animated) override;

signals:
    void editingDidEnd(QRCellAddressField* cell, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void updateAppearance() override;

private:
    void endEditing();

    QPointer<QLineEdit> m_textField;
    bool m_editing = false;
};
