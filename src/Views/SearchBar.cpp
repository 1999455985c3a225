/*
 * Joins a line edit and a Cancel button into one search field and passes what the user does to a
 * delegate. Focus and key events meet the event filter before the field sees them, so the delegate
 * can refuse them there; changes that went through are reported afterwards from textChanged. The
 * delegate is a plain pointer that may be null, and it has to outlive the bar or be unset first.
 * Colours come together in updateColors(), which runs at construction, on a new tint and when the
 * palette changes.
 */
#include "Views/SearchBar.h"

#include "Kit/Animation/ViewAnimation.h"
#include "Kit/Controls/Button.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Appearance.h"
#include "Platform/Images.h"
#include "Platform/Strings.h"
#include "Views/SearchBarDelegate.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace {

// The magnifier, drawn rather than shipped as a picture: it is the field's own decoration.
QIcon magnifierIcon(const QColor& color)
{
    // The circle spans 6 to 21, so its centre is 13.5 and its radius 7.5. On the diagonal its edge
    // lies near 13.5 + 5.3 = 18.8, which is where the handle starts.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(QRectF(6, 6, 15, 15));
    painter.drawLine(QPointF(19, 19), QPointF(26, 26));
    return QIcon(pixmap);
}

} // namespace

SearchBar::SearchBar(QWidget* parent)
    : QWidget(parent)
    , m_field(new QLineEdit(this))
    , m_cancel(new Button(this))
    , m_tint(AppColors::accentBlue())
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(8);
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setClearButtonEnabled(true);
    m_field->setFrame(false);
    m_field->setMinimumHeight(36);
    m_field->installEventFilter(this);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    layout->addWidget(m_field, 1);
    m_cancel->setText(Strings::text("b_cancel"));
    m_cancel->setCursor(Qt::PointingHandCursor);
    // A click on Cancel leaves the keyboard focus in the field, so the delegate decides whether
    // editing ends.
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_cancel->hide();
    layout->addWidget(m_cancel);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->searchBarCancelButtonClicked(this);
    });
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_settingText && m_delegate)
            m_delegate->searchBarTextDidChange(this, text);
    });
    updateColors();
}

QString SearchBar::text() const
{
    return m_field->text();
}

void SearchBar::setText(const QString& text)
{
    // textChanged is emitted inside QLineEdit::setText(), so the flag is up exactly while the
    // signal handler runs and the delegate hears nothing of the owner's own change.
    m_settingText = true;
    m_field->setText(text);
    m_settingText = false;
}

QString SearchBar::placeholder() const
{
    return m_field->placeholderText();
}

void SearchBar::setPlaceholder(const QString& placeholder)
{
    m_field->setPlaceholderText(placeholder);
}

void SearchBar::setShowsCancelButton(bool shows, bool animated)
{
    if (m_showsCancel == shows)
        return;
    // Showing can fade in, from alpha 0 up to 1; hiding takes effect at once, whatever `animated`
    // says.
    m_showsCancel = shows;
    if (shows) {
        m_cancel->show();
        if (animated) {
            ViewAnimation::setAlpha(m_cancel, 0);
            ViewAnimation::run(0.25, 0, ViewAnimation::easing(AnimationOptionCurveEaseInOut),
                               [this] { ViewAnimation::setAlpha(m_cancel, 1); }, {});
        } else {
            ViewAnimation::setAlpha(m_cancel, 1);
        }
    } else {
        m_cancel->hide();
    }
}

void SearchBar::setBarTintColor(const QColor& color)
{
    m_barTint = color;
    updateColors();
}

void SearchBar::setTintColor(const QColor& color)
{
    m_tint = color;
    updateColors();
}

bool SearchBar::isFirstResponder() const
{
    return m_field->hasFocus();
}

void SearchBar::becomeFirstResponder()
{
    // This reason is not among those in comesBack(), so the delegate is asked as it is for a click
    // or Tab.
    m_field->setFocus(Qt::ShortcutFocusReason);
}

void SearchBar::resignFirstResponder()
{
    m_field->clearFocus();
}

QSize SearchBar::sizeHint() const
{
    return QSize(320, 48);
}

namespace {

bool comesBack(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
           reason == Qt::MenuBarFocusReason;
}

} // namespace

bool SearchBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_field)
        return QWidget::eventFilter(watched, event);
    // The focus coming back to the field (the window activated again, its context menu or
    // a menu closed) is no new start of editing.
    if (event->type() == QEvent::FocusIn && m_delegate &&
        !comesBack(static_cast<QFocusEvent*>(event)->reason()) &&
        !m_delegate->searchBarShouldBeginEditing(this)) {
        // The field has already become the focus widget when FocusIn arrives, so the focus must be
        // given up as well as the event swallowed.
        m_field->clearFocus();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Escape is consumed even without a delegate. The bar itself neither clears the text nor
        // drops the focus.
        if (key->key() == Qt::Key_Escape) {
            if (m_delegate)
                m_delegate->searchBarCancelButtonClicked(this);
            return true;
        }
        // Stays empty for keys that produce no printable text, such as the arrows; those go to the
        // field without a question.
        QString replacement;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            replacement = QStringLiteral("\n");
        else if (!key->text().isEmpty() && key->text().at(0).isPrint())
            replacement = key->text();
        if (!replacement.isEmpty() && m_delegate) {
            // A selection is what the typed text would replace. With "ell" selected in "hello" the
            // delegate gets start 1 and length 3; with just the cursor at the end it gets 5 and 0.
            const int start =
                m_field->hasSelectedText() ? m_field->selectionStart() : m_field->cursorPosition();
            const int length = m_field->hasSelectedText() ? int(m_field->selectedText().size()) : 0;
            if (!m_delegate->searchBarShouldChangeText(this, start, length, replacement))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SearchBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_barTint.isValid() ? m_barTint : Appearance::background(this));
}

void SearchBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateColors();
}

void SearchBar::updateColors()
{
    const bool dark = Appearance::isDark(this);
    const QColor fieldColor = dark ? QColor(28, 28, 30) : QColor(118, 118, 128, 30);
    const QColor textColor = Appearance::label(this);
    const QColor placeholderColor = Appearance::secondaryLabel(this);
    // HexArgb keeps the alpha: the light field colour becomes #1e767680, where a plain name()
    // would drop its transparency.
    m_field->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; border: none; border-radius: 10px; "
                       "padding: 0 8px; color: %2; selection-background-color: %3; "
                       "font-size: 17px; }")
            .arg(fieldColor.name(QColor::HexArgb), textColor.name(), m_tint.name()));
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::PlaceholderText, placeholderColor);
    m_field->setPalette(palette);
    // Without this step each colour change would add one more magnifier. The list is a copy, so an
    // action that leaves the field on deletion does not disturb the loop.
    const auto actions = m_field->actions();
    for (QAction* action : actions) {
        if (action->objectName() == QLatin1String("magnifier"))
            delete action;
    }
    auto* magnifier = new QAction(magnifierIcon(placeholderColor), QString(), m_field);
    magnifier->setObjectName(QStringLiteral("magnifier"));
    m_field->addAction(magnifier, QLineEdit::LeadingPosition);
    m_cancel->setTitleColor(m_tint);
    m_cancel->setTintColor(m_tint);
    update();
}
