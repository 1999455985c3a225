#include "Kit/Controls/HexColorField.h"

#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Drawing/KitFonts.h"
#include "Platform/HexColor.h"
#include "Platform/Strings.h"

#include <QEvent>
#include <QStyle>

namespace {

std::optional<QColor> readColor(const QString& text)
{
    QString trimmed = text.trimmed();
    // A colour pasted without its '#' reads too.
    if (!trimmed.startsWith(QLatin1Char('#')))
        trimmed.prepend(QLatin1Char('#'));
    const QColor color = HexColor::read(trimmed, QColor());
    if (!color.isValid())
        return std::nullopt;
    return color;
}

} // namespace

HexColorField::HexColorField(QWidget* parent)
    : QLineEdit(parent)
{
    setAccessibleName(Strings::text("t_hex_color"));
    setPlaceholderText(QStringLiteral("#RRGGBBAA"));
    setMaxLength(16);
    setFont(KitFonts::system(17));
    setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase | Qt::ImhPreferUppercase);
    setMinimumHeight(44);
    restyle();
    connect(this, &QLineEdit::textEdited, this, &HexColorField::textWasEdited);
    connect(this, &QLineEdit::editingFinished, this, &HexColorField::editingWasFinished);
    setText(HexColor::write(m_color, true));
}

QSize HexColorField::sizeHint() const
{
    return {140, 44};
}

void HexColorField::setColor(const QColor& color)
{
    m_color = color;
    setText(HexColor::write(color, true));
    setInvalid(false);
}

void HexColorField::textWasEdited(const QString& text)
{
    // The short form is taken when the user is done: while typing "#FF0000" it would show
    // yellow on the way.
    const qsizetype digits = text.trimmed().remove(QLatin1Char('#')).size();
    const std::optional<QColor> color = readColor(text);
    if (!color || (digits != 6 && digits != 8))
        return;
    setInvalid(false);
    if (*color == m_color)
        return;
    m_color = *color;
    Q_EMIT colorEdited(m_color);
}

void HexColorField::editingWasFinished()
{
    if (const std::optional<QColor> color = readColor(text())) {
        if (*color != m_color) {
            m_color = *color;
            Q_EMIT colorEdited(m_color);
        }
        // Written out in full, as the colour is stored.
        setText(HexColor::write(m_color, true));
        setInvalid(false);
    } else {
        setInvalid(true);
    }
}

void HexColorField::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        restyle();
}

void HexColorField::restyle()
{
    // The colours are written out: a style sheet's palette(...) is read once, when the field
    // is polished, and its background then pins the field's own palette, so the field would
    // keep the appearance it had when it was made. The parent tells the appearance.
    const QWidget* around = parentWidget();
    const auto css = [](const QColor& color) {
        return QStringLiteral("rgba(%1, %2, %3, %4)")
            .arg(color.red())
            .arg(color.green())
            .arg(color.blue())
            .arg(color.alpha());
    };
    const QString sheet =
        QStringLiteral("HexColorField { border: 1px solid %1; border-radius: 10px; padding: 0 "
                       "10px; background: %2; color: %3; }"
                       "HexColorField[invalid=\"true\"] { border: 2px solid %4; }")
            .arg(css(Appearance::isDark(around) ? QColor(99, 99, 102) : QColor(199, 199, 204)),
                 css(Appearance::card(around)), css(Appearance::label(around)),
                 css(AppColors::destructive()));
    if (sheet != styleSheet())
        setStyleSheet(sheet);
}

void HexColorField::setInvalid(bool invalid)
{
    if (invalid == m_invalid)
        return;
    m_invalid = invalid;
    setAccessibleDescription(invalid ? Strings::text("msg_bad_color") : QString());
    setToolTip(invalid ? Strings::text("msg_bad_color") : QString());
    // The style sheet reads the property: polish again so the mark shows or goes.
    style()->unpolish(this);
    style()->polish(this);
    update();
}
