/*
 * Checks barcode text against its check digit and converts between the 8-digit UPC-E and 12-digit
 * UPC-A forms. For a given symbology name, reported strips any add-on, brings the number to one
 * normal form and returns it only if the check digit agrees. A UPC-E number is expanded first,
 * because its check digit is computed over the UPC-A digits.
 */
#include "Extensions/CheckDigits.h"

namespace {

bool allDigits(QStringView text)
{
    // ASCII digits only, since callers subtract u'0' to get a digit's value.
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return !text.isEmpty();
}

int code39Value(QChar c)
{
    // A character's position is its value, so the order must not change; lowercase letters give
    // -1.
    static const QString alphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");
    return int(alphabet.indexOf(c));
}

// The number without a trailing add-on (" 12" or " 12345", as a reader may append it).
QStringView withoutAddOn(QStringView text)
{
    const qsizetype space = text.indexOf(u' ');
    if (space < 0)
        return text;
    const QStringView addOn = text.mid(space + 1);
    if ((addOn.size() == 2 || addOn.size() == 5) && allDigits(addOn))
        return text.left(space);
    // Any other tail stays, and the callers' length or digit checks then reject the number.
    return text;
}

} // namespace

bool CheckDigits::gs1Valid(QStringView digits)
{
    if (digits.size() < 2 || !allDigits(digits))
        return false;
    // Weights 3, 1, 3… from the digit next to the check digit leftwards.
    int sum = 0;
    for (qsizetype i = digits.size() - 2, weight = 3; i >= 0; --i, weight = 4 - weight)
        sum += (digits[i].unicode() - u'0') * int(weight);
    // The outer % 10 turns 10 into 0 when the sum is a multiple of ten. For 96385074 the sum is
    // 86, giving 4.
    return (10 - sum % 10) % 10 == digits.back().unicode() - u'0';
}

bool CheckDigits::mod43Valid(QStringView text)
{
    if (text.size() < 2)
        return false;
    int sum = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        const int value = code39Value(text[i]);
        if (value < 0)
            return false;
        sum += value;
    }
    // A last character outside the alphabet gives -1, which never equals a remainder.
    return code39Value(text.back()) == sum % 43;
}

QString CheckDigits::expandedUpcE(QStringView upcE)
{
    if (upcE.size() != 8 || !allDigits(upcE) || (upcE[0] != u'0' && upcE[0] != u'1'))
        return {};
    const QString m = upcE.mid(1, 6).toString();
    // The last of the six middle digits selects where the zeros go: 04252614 has 1, so it becomes
    // 042100005264.
    const QChar last = m[5];
    QString body;
    if (last <= u'2')
        body = m.left(2) + last + QStringLiteral("0000") + m.mid(2, 3);
    else if (last == u'3')
        body = m.left(3) + QStringLiteral("00000") + m.mid(3, 2);
    else if (last == u'4')
        body = m.left(4) + QStringLiteral("00000") + m.mid(4, 1);
    else
        body = m.left(5) + QStringLiteral("0000") + last;
    return upcE.left(1).toString() + body + upcE.back();
}

QString CheckDigits::compressedUpcA(QStringView upcA)
{
    if (upcA.size() != 12 || !allDigits(upcA) || (upcA[0] != u'0' && upcA[0] != u'1'))
        return {};
    const QString a = upcA.toString();
    // One candidate per expansion rule; the one that expands back is the answer.
    const QString candidates[] = {
        a.mid(1, 2) + a.mid(8, 3) + a[3],
        a.mid(1, 3) + a.mid(9, 2) + QLatin1Char('3'),
        a.mid(1, 4) + a[10] + QLatin1Char('4'),
        a.mid(1, 5) + a[10],
    };
    for (const QString& middle : candidates) {
        const QString upcE = a.left(1) + middle + a.back();
        // Expanding again rejects candidates that dropped non-zero digits or whose last digit
        // selects another rule.
        if (expandedUpcE(upcE) == a)
            return upcE;
    }
    return {};
}

std::optional<QString> CheckDigits::reported(const QString& symbology, const QString& text)
{
    const QStringView number = withoutAddOn(text);
    if (symbology == QStringLiteral("EAN-13")) {
        // The leading zero adds nothing to the weighted sum, so the check digit still holds.
        const QString ean =
            number.size() == 12 ? QLatin1Char('0') + number.toString() : number.toString();
        if (ean.size() == 13 && gs1Valid(ean))
            return ean;
        return std::nullopt;
    }
    if (symbology == QStringLiteral("EAN-8")) {
        if (number.size() == 8 && gs1Valid(number))
            return number.toString();
        return std::nullopt;
    }
    if (symbology == QStringLiteral("UPC-E")) {
        // Some readers give the UPC-A expansion, or its EAN-13 form.
        QStringView upcA = number;
        if (upcA.size() == 13 && upcA[0] == u'0')
            upcA = upcA.mid(1);
        // A failed compression gives an empty string, which expandedUpcE turns down by its length.
        const QString upcE = upcA.size() == 12 ? compressedUpcA(upcA) : number.toString();
        const QString expanded = expandedUpcE(upcE);
        if (!expanded.isEmpty() && gs1Valid(expanded))
            return upcE;
        return std::nullopt;
    }
    if (symbology == QStringLiteral("ITF-14")) {
        if (text.size() == 14 && gs1Valid(text))
            return text;
        return std::nullopt;
    }
    // Other symbologies pass through unchecked, add-on included.
    return text;
}
