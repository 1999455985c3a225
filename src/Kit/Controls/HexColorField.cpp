/*
 * Edits a colour as text while keeping the last readable one in m_color. Typing goes through
 * textWasEdited(), which takes complete six or eight digit colours and overlooks the rest; leaving
 * the field goes through editingWasFinished(), which also takes the short form, rewrites the text
 * in full or marks it wrong. Both report only a colour that differs from m_color.
 */
#include "Kit/Controls/HexColorField.h"

#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/KitFonts.h"
#include "Platform/HexColor.h"
#include "Platform/Strings.h"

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
    // Room for the nine characters of a full colour and some spaces around it, which readColor()
    // trims.
    setMaxLength(16);
    setFont(KitFonts::system(17));
    setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase | Qt::ImhPreferUppercase);
    setMinimumHeight(44);
    setStyleSheet(QStringLiteral("HexColorField { border: 1px solid palette(mid); border-radius: "
                                 "10px; padding: 0 10px; background: palette(base); }"
                                 "HexColorField[invalid=\"true\"] { border: 2px solid %1; }")
                      .arg(AppColors::destructive().name()));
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
    // setText() does not emit textEdited, so a colour set by code is not reported as an edit.
    setText(HexColor::write(color, true));
    setInvalid(false);
}

void HexColorField::textWasEdited(const QString& text)
{
    // The short form is taken when the user is done: while typing "#FF0000" it would show
    // yellow on the way.
    const qsizetype digits = text.trimmed().remove(QLatin1Char('#')).size();
    const std::optional<QColor> color = readColor(text);
    // Unfinished text is passed over without a mark. Typing "#FF000080" reports opaque red at six
    // digits, nothing at seven, and the see-through red at eight.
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
    // The signal can come twice, for Return and again when the focus leaves; the comparison with
    // m_color keeps the second from reporting.
    if (const std::optional<QColor> color = readColor(text())) {
        if (*color != m_color) {
            m_color = *color;
            Q_EMIT colorEdited(m_color);
        }
        // Written out in full, as the colour is stored.
        setText(HexColor::write(m_color, true));
        setInvalid(false);
    } else {
        // The text stays as typed so the user can mend it, and m_color keeps the last good colour.
        setInvalid(true);
    }
}

void HexColorField::setInvalid(bool invalid)
{
    if (invalid == m_invalid)
        return;
    // Stored before the polish below, which reads it through the property.
    m_invalid = invalid;
    setAccessibleDescription(invalid ? Strings::text("msg_bad_color") : QString());
    setToolTip(invalid ? Strings::text("msg_bad_color") : QString());
    // The style sheet reads the property: polish again so the mark shows or goes.
    style()->unpolish(this);
    style()->polish(this);
    update();
}
