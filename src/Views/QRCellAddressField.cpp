/*
 * A table cell with a text field under its title that is edited in place. The field stays disabled
 * until beginEditing() enables and focuses it. Return and Escape both just drop the focus, and the
 * focus-out seen by eventFilter() calls endEditing(), which disables the field and emits its text.
 * That makes focus loss the single way out of editing through the keyboard or a click elsewhere.
 */
#include "Views/QRCellAddressField.h"

#include "Kit/Controls/Label.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Table/ReuseIdentifier.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

QRCellAddressField::QRCellAddressField(QWidget* parent)
    : QRCellCodeItem(parent)
{
    setSelectionStyle(SelectionStyle::None);
    if (imageViewIcon())
        imageViewIcon()->hide();
    if (labelSubtitle())
        labelSubtitle()->hide();
    m_textField = new QLineEdit(this);
    m_textField->setObjectName(QStringLiteral("textField"));
    m_textField->setEnabled(false);
    m_textField->setFrame(false);
    QFont font = m_textField->font();
    font.setPixelSize(17);
    m_textField->setFont(font);
    m_textField->installEventFilter(this);
    // Losing focus emits editingFinished too, but hasFocus() is false by then, so only Return
    // leads to a clear here.
    connect(m_textField, &QLineEdit::editingFinished, this, [this] {
        if (m_textField->hasFocus())
            m_textField->clearFocus(); // Return: the focus-out below ends the editing
    });
    // The field goes under the title, in the title's column.
    if (labelTitle()) {
        // Looks for the nested box layout that directly holds the title. Items that are not
        // layouts yield null and are passed over.
        if (auto* column = qobject_cast<QBoxLayout*>(labelTitle()->parentWidget()->layout())) {
            for (int i = 0; i < column->count(); ++i) {
                auto* text = qobject_cast<QBoxLayout*>(column->itemAt(i)->layout());
                if (text && text->indexOf(labelTitle()) >= 0) {
                    text->addWidget(m_textField);
                    break;
                }
            }
        }
    }
    updateAppearance();
}

QString QRCellAddressField::reuseIdentifier()
{
    return reuseIdentifierOf(staticMetaObject);
}

void QRCellAddressField::beginEditing()
{
    m_editing = true;
    // Has to precede setFocus(), since a disabled widget doesn't accept focus.
    m_textField->setEnabled(true);
    m_textField->setFocus(Qt::MouseFocusReason);
    m_textField->end(false);
}

void QRCellAddressField::endEditing()
{
    if (!m_editing)
        return;
    // Reset before the field is disabled: disabling a focused widget takes its focus away, and the
    // resulting focus-out would come back here and emit a second time.
    m_editing = false;
    m_textField->setEnabled(false);
    emit editingDidEnd(this, m_textField->text());
}

bool QRCellAddressField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_textField) {
        if (event->type() == QEvent::FocusOut) {
            endEditing();
        } else if (event->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // Escape doesn't restore the earlier text; what was typed is emitted, as with Return.
            // Returning true keeps the key from the field itself.
            m_textField->clearFocus();
            return true;
        }
    }
    return QRCellCodeItem::eventFilter(watched, event);
}

void QRCellAddressField::setHighlighted(bool highlighted, bool animated)
{
    // Goes straight to TableViewCell, past QRCellCodeItem, and then colours the card here.
    TableViewCell::setHighlighted(highlighted, animated);
    if (QWidget* tagged = card())
        Layer::of(tagged)->setBackgroundColor(highlighted ? QColor(238, 238, 238)
                                                          : Appearance::card(this));
}

void QRCellAddressField::updateAppearance()
{
    QRCellCodeItem::updateAppearance();
    if (!m_textField)
        return;
    // The disabled rule repeats the normal colour because disabled is the field's resting state,
    // and the address would otherwise look greyed out.
    m_textField->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; border: none; color: %1;"
                       " selection-background-color: %2; }"
                       "QLineEdit:disabled { color: %1; }")
            .arg(Appearance::label(this).name(), AppColors::accentBlue().name()));
    if (labelTitle())
        labelTitle()->setTextColor(Appearance::secondaryLabel(this));
}
