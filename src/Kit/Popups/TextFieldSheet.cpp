/*
 * Builds and runs a bottom sheet that edits one line of text and reports it once, through
 * accepted(). Save and Return lead to save(), which trims the text and asks the validator; a
 * refusal appears in the error label and leaves the sheet open, while an accepted text dismisses
 * the card and is then emitted. save() and cancel() share m_done, so whichever finishes first
 * makes the other do nothing. Callers may add buttons and one extension widget, and the sheet
 * recomputes its geometry when an extension or a refusal changes its height.
 */
#include "Kit/Popups/TextFieldSheet.h"

#include "Kit/Controls/Label.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Popups/AlertLook.h"
#include "Platform/Strings.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Cancel, Save and the caller's rows all come from here, so they share height and focus behaviour.
// With autoDefault off, a focused button does not become the one a surrounding dialog presses on
// Return; acceptDefault() makes that choice.
QPushButton* makeButton(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setMinimumHeight(44);
    return button;
}

} // namespace

TextFieldSheet::TextFieldSheet(const QString& title, const QString& message, const QString& text,
                               QWidget* parent)
    : ModalCard(Placement::Bottom, parent)
    , m_title(title)
    , m_titleLabel(new Label(title, this))
    , m_messageLabel(new Label(message, this))
    , m_errorLabel(new Label(this))
    , m_field(new QLineEdit(text, this))
    , m_layout(new QVBoxLayout(this))
    , m_rows(new QVBoxLayout)
    , m_cancelButton(makeButton(Strings::text("b_cancel"), this))
    , m_saveButton(makeButton(Strings::text("b_save"), this))
{
    setObjectName(QStringLiteral("textFieldSheet"));
    setAccessibleName(title);
    setAccessibleDescription(message);
    setWindowTitle(title);

    m_layout->setContentsMargins(0, 16, 0, 0);
    m_layout->setSpacing(6);
    m_titleLabel->setObjectName(QStringLiteral("sheetTitle"));
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_titleLabel->setFont(AlertLook::titleFont());
    m_titleLabel->setContentsMargins(16, 0, 16, 0);
    m_messageLabel->setObjectName(QStringLiteral("sheetMessage"));
    m_messageLabel->setNumberOfLines(0);
    m_messageLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_messageLabel->setFont(AlertLook::messageFont());
    m_messageLabel->setContentsMargins(16, 0, 16, 4);
    // A hidden widget takes no room in the layout, so an empty message leaves no gap above the
    // field.
    m_messageLabel->setVisible(!message.isEmpty());
    m_layout->addWidget(m_titleLabel);
    m_layout->addWidget(m_messageLabel);

    m_field->setObjectName(QStringLiteral("sheetField"));
    m_field->setAccessibleName(title);
    m_field->setClearButtonEnabled(true);
    m_field->setMinimumHeight(36);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setContentsMargins(16, 4, 16, 0);
    fieldRow->addWidget(m_field);
    m_layout->addLayout(fieldRow);

    m_errorLabel->setObjectName(QStringLiteral("sheetError"));
    m_errorLabel->setNumberOfLines(0);
    m_errorLabel->setFont(AlertLook::messageFont());
    m_errorLabel->setContentsMargins(16, 0, 16, 0);
    m_errorLabel->setTextColor(QColor(255, 59, 48));
    // Hidden means "no refusal": error() reads this state, not whether the label has text.
    m_errorLabel->hide();
    m_layout->addWidget(m_errorLabel);
    // A changed text is judged anew at the next Save.
    connect(m_field, &QLineEdit::textEdited, m_errorLabel, &QWidget::hide);

    // Stays empty until addAction() puts buttons in it.
    m_rows->setContentsMargins(0, 8, 0, 0);
    m_rows->setSpacing(0);
    m_layout->addLayout(m_rows);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_saveButton);
    m_cancelButton->setObjectName(QStringLiteral("sheetCancel"));
    m_saveButton->setObjectName(QStringLiteral("sheetSave"));
    m_layout->addLayout(buttons);
    connect(m_cancelButton, &QPushButton::clicked, this, &TextFieldSheet::cancel);
    connect(m_saveButton, &QPushButton::clicked, this, &TextFieldSheet::save);

    // The layer focuses the card when it shows it: that is the field.
    setFocusProxy(m_field);
    // Comes last because it styles the labels, the field and both buttons, which must exist by
    // then.
    restyle();
}

QString TextFieldSheet::error() const
{
    // Editing hides the label but leaves its old text in place, so the text alone would report a
    // stale refusal. isHidden() rather than isVisible() also gives the right answer while the
    // sheet itself is not on screen.
    return m_errorLabel->isHidden() ? QString() : m_errorLabel->text();
}

QPushButton* TextFieldSheet::addAction(const QString& title, std::function<void()> handler,
                                       const QString& objectName)
{
    QPushButton* button = makeButton(title, this);
    if (!objectName.isEmpty())
        button->setObjectName(objectName);
    // An empty handler is allowed and makes the click do nothing. Neither m_done nor the card is
    // touched, so the sheet stays open.
    connect(button, &QPushButton::clicked, this, [handler = std::move(handler)] {
        if (handler)
            handler();
    });
    m_rows->addWidget(button);
    m_actionButtons << button;
    // Gives the new button its style sheet, since the earlier restyle() ran before it existed.
    restyle();
    return button;
}

void TextFieldSheet::setExtension(QWidget* extension)
{
    // Without this check, setting the same widget again would delete it and then insert the
    // dangling pointer.
    if (m_extension == extension)
        return;
    // The sheet owns its extension, so replacing it or passing null destroys the old one; callers
    // must not keep using it.
    delete m_extension;
    m_extension = extension;
    if (extension) {
        extension->setParent(this);
        // Placed straight after the error label, which puts it above the rows of addAction() and
        // above Cancel and Save.
        m_layout->insertWidget(m_layout->indexOf(m_errorLabel) + 1, extension);
        extension->show();
    }
    // A card that grows or shrinks takes its new place in the layer.
    updateGeometry();
    if (parentWidget() && isVisible())
        setGeometry(placeIn(parentWidget()->rect()));
}

bool TextFieldSheet::save()
{
    // A second Save, or one after Cancel, is turned away here, so accepted() is emitted at most
    // once.
    if (m_done)
        return false;
    // The validator and accepted() both get the trimmed text: "  Trip " is judged and handed on as
    // "Trip", while the field keeps what was typed.
    const QString text = m_field->text().trimmed();
    // Without a validator the refusal is empty, so any text is accepted, even an empty one.
    const QString refusal = m_validator ? m_validator(text) : QString();
    if (!refusal.isEmpty()) {
        m_errorLabel->setText(refusal);
        m_errorLabel->show();
        m_field->setFocus(Qt::OtherFocusReason);
        // With the whole text selected, the next key typed replaces it, while an arrow key keeps
        // it for correction.
        m_field->selectAll();
        if (parentWidget() && isVisible())
            setGeometry(placeIn(parentWidget()->rect()));
        // m_done is still false on this path, so the user can correct the text and save again.
        return false;
    }
    // Set before the card is dismissed and the signal sent, so a call to save() or cancel() made
    // from either finds the sheet finished.
    m_done = true;
    dismissCard(true);
    emit accepted(text);
    return true;
}

void TextFieldSheet::cancel()
{
    if (m_done)
        return;
    // Closes without emitting accepted(), so a caller hears nothing of the text.
    m_done = true;
    dismissCard(true);
}

void TextFieldSheet::acceptDefault()
{
    // Return on a focused button presses that button, so on Cancel it cancels; with no button
    // focused, as while typing in the field, it saves.
    if (QAbstractButton* focused = focusedButton()) {
        focused->click();
        return;
    }
    save();
}

QList<QWidget*> TextFieldSheet::focusChain() const
{
    QList<QWidget*> chain{m_field};
    for (QPushButton* button : m_actionButtons)
        chain << button;
    if (m_extension)
        chain << m_extension;
    chain << m_cancelButton << m_saveButton;
    return chain;
}

void TextFieldSheet::restyle()
{
    const bool dark = Appearance::isDark(this);
    m_titleLabel->setTextColor(Appearance::label(this));
    m_messageLabel->setTextColor(Appearance::secondaryLabel(this));
    // The arguments fill, in order, the border, the background, the text colour and the accent
    // border shown while the field has the focus.
    m_field->setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 8px; padding: 4px 8px;"
                       " background: %2; color: %3; font-size: 15px; }"
                       "QLineEdit:focus { border: 2px solid %4; }")
            .arg(dark ? QStringLiteral("rgba(255,255,255,60)") : QStringLiteral("rgba(0,0,0,50)"),
                 dark ? QStringLiteral("#1C1C1E") : QStringLiteral("#FFFFFF"),
                 Appearance::label(this).name(), AppColors::accentBlue().name()));
    for (QPushButton* button : m_actionButtons)
        button->setStyleSheet(AlertLook::buttonStyleSheet(AlertAction::Style::Default, dark));
    m_cancelButton->setStyleSheet(AlertLook::buttonStyleSheet(AlertAction::Style::Cancel, dark));
    m_saveButton->setStyleSheet(AlertLook::buttonStyleSheet(AlertAction::Style::Default, dark));
    update();
}

void TextFieldSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    AlertLook::paintCard(painter, rect(), Appearance::isDark(this));
}
