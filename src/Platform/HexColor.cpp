/*
 * Turns colour texts into QColor values and back. A text is checked digit by digit before a colour
 * is built, so one bad character gives the fallback instead of a half-read colour.
 */
#include "Platform/HexColor.h"

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

QColor HexColor::read(const QString& text, const QColor& fallback)
{
    if (!text.startsWith(QLatin1Char('#')))
        return fallback;
    const QStringView digits = QStringView(text).mid(1);
    if (digits.size() != 3 && digits.size() != 6 && digits.size() != 8)
        return fallback;
    int values[8];
    for (qsizetype i = 0; i < digits.size(); ++i) {
        values[i] = hexDigit(digits[i]);
        if (values[i] < 0)
            return fallback;
    }
    // A short digit stands for itself doubled, and d * 16 + d is d * 17: "8" gives 136, "F" gives
    // 255.
    if (digits.size() == 3)
        return QColor(values[0] * 17, values[1] * 17, values[2] * 17);
    const auto byte = [&](int i) { return values[2 * i] * 16 + values[2 * i + 1]; };
    // Alpha is the last pair here, while Qt's own eight-digit names put it first.
    return QColor(byte(0), byte(1), byte(2), digits.size() == 8 ? byte(3) : 255);
}

QString HexColor::write(const QColor& color, bool includeAlpha)
{
    const QColor rgb = color.toRgb();
    // Width 2 with '0' keeps the pairs aligned: 5 becomes "05".
    QString text = QStringLiteral("#%1%2%3")
                       .arg(rgb.red(), 2, 16, QLatin1Char('0'))
                       .arg(rgb.green(), 2, 16, QLatin1Char('0'))
                       .arg(rgb.blue(), 2, 16, QLatin1Char('0'));
    if (includeAlpha)
        text += QStringLiteral("%1").arg(rgb.alpha(), 2, 16, QLatin1Char('0'));
    return text.toUpper();
}
