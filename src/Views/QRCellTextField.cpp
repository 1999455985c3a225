/*
 * Runs one edit of a text field as a cycle: beginEditing enables the field and gives it the focus,
 * the event filter watches for the closing keys or a lost focus, and endEditing disables it and
 * hands the text to the delegate. The field's enabled flag doubles as the "editing now" state, so
 * no separate flag is kept. Field and message label may both be absent, depending on the form, and
 * the methods that use them check for null first.
 */
#include "Views/QRCellTextField.h"

#include "Kit/Animation/ViewAnimation.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Drawing/ViewTag.h"
#include "Kit/Table/ReuseIdentifier.h"
#include "ui_QRCellTextField.h"

#include <QBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>

QRCellTextField::QRCellTextField(QWidget* parent)
    : QRCellCodeItem(
          [](QWidget* contentView) {
              Ui::QRCellTextField ui;
              ui.setupUi(contentView);
          },
          parent)
{
    // The lookup is by object name, so a form without a line edit named "textField" leaves the
    // cell with neither field nor message.
    m_textField = contentView()->findChild<QLineEdit*>(QStringLiteral("textField"));
    if (!m_textField)
        return;
    m_textField->setEnabled(false);
    m_textField->setFrame(false);
    m_textField->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = m_textField->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Highlight, AppColors::accentBlue());
    m_textField->setPalette(palette);
    m_textField->setAutoFillBackground(false);
    // endEditing is reached only through this filter, for the closing keys and for lost focus
    // alike.
    m_textField->installEventFilter(this);
    QFont font = m_textField->font();
    font.setPixelSize(17);
    m_textField->setFont(font);
    // The message line needs a box layout around the field. With another layout m_message stays
    // null, setMessage does nothing and message() returns an empty string.
    if (auto* box = qobject_cast<QBoxLayout*>(m_textField->parentWidget()->layout())) {
        m_message = new QLabel(m_textField->parentWidget());
        m_message->setObjectName(QStringLiteral("labelMessage"));
        m_message->setWordWrap(true);
        QFont small = m_message->font();
        small.setPixelSize(13);
        m_message->setFont(small);
        QPalette warning = m_message->palette();
        warning.setColor(QPalette::WindowText, AppColors::destructiveGradient());
        m_message->setPalette(warning);
        m_message->hide();
        box->addWidget(m_message);
    }
    // A virtual call made while the base was being constructed could not reach this class's
    // override, so the text colour is applied here, once the field exists.
    updateAppearance();
}

void QRCellTextField::setMessage(const QString& message)
{
    if (!m_message)
        return;
    // Shown as a sentence, whatever case the rule's text starts in.
    QString sentence = message;
    // Indexing the first character needs a non-empty string; an empty message skips this and hides
    // the label below.
    if (!sentence.isEmpty())
        sentence[0] = sentence[0].toUpper();
    m_message->setText(sentence);
    m_message->setVisible(!sentence.isEmpty());
    m_message->setAccessibleName(sentence);
}

QString QRCellTextField::message() const
{
    return m_message ? m_message->text() : QString();
}

void QRCellTextField::updateAppearance()
{
    QRCellCodeItem::updateAppearance();
    if (!m_textField)
        return;
    // Disabled until tapped, but the value reads as plainly as while it is edited.
    QPalette palette = m_textField->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, Appearance::label(this));
    m_textField->setPalette(palette);
}

QString QRCellTextField::reuseIdentifier()
{
    return reuseIdentifierOf(staticMetaObject);
}

void QRCellTextField::beginEditing()
{
    if (!m_textField)
        return;
    // Enabling comes first because a disabled widget cannot take the focus. The cursor then goes
    // to the end of the text with nothing selected, so typing appends.
    m_textField->setEnabled(true);
    m_textField->setFocus(Qt::MouseFocusReason);
    m_textField->end(false);
}

// The field stays disabled until the row is tapped; a page whose rows Tab stops at
// (setFocusPolicy) has the row hand its focus to the field.
void QRCellTextField::focusInEvent(QFocusEvent* event)
{
    QRCellCodeItem::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        beginEditing();
}

// Disabling the focused field makes it lose the focus, which can bring a FocusOut back here
// through the filter. By then the field is already disabled, so the nested call returns and the
// delegate hears the text once per edit.
void QRCellTextField::endEditing()
{
    if (!m_textField || !m_textField->isEnabled())
        return;
    m_textField->setEnabled(false);
    if (QRCellTextFieldDelegate* delegate = m_delegate.get())
        delegate->textFieldDidEnd(this, m_textField->text());
}

bool QRCellTextField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_textField) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                // Losing the focus ends the editing.
                m_textField->clearFocus();
                // Clearing the focus normally ends the edit through the FocusOut branch; this
                // covers a field that was still enabled without holding the focus. Escape reports
                // the typed text just as Return does and restores nothing.
                if (m_textField->isEnabled())
                    endEditing();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // A context menu of the field takes the focus for a moment: still editing.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                endEditing();
        }
    }
    return QRCellCodeItem::eventFilter(watched, event);
}

void QRCellTextField::setHighlighted(bool highlighted, bool animated)
{
    // The base is told "not highlighted" whatever the argument, so the grey goes on the card
    // alone. Without a card nothing is coloured.
    QWidget* tagged = card() ? card() : ViewTag::viewWithTag(contentView(), 10);
    TableViewCell::setHighlighted(false, false);
    if (!tagged)
        return;
    const QColor color = highlighted ? QColor(238, 238, 238) : Appearance::card(this);
    ViewAnimation::run(animated ? 0.2 : 0, 0, ViewAnimation::easing(AnimationOptionCurveEaseInOut),
                       [tagged, color]() { ViewAnimation::setBackgroundColor(tagged, color); }, {});
}
