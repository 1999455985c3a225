/*
 * Checks whether a text can be written in a chosen barcode symbology and completes it with a check
 * digit or character where one is due. named() turns a loosely typed name into the exact spelling
 * that checked() compares with. checked() sends the retail number types to their own helpers and
 * tests the others by character set and then by a trial symbol. Its result holds either the text
 * to write or the reason for refusal.
 */
#include "Extensions/SymbologyContent.h"

#include "Extensions/CheckDigits.h"
#include "Extensions/CodeImages.h"
#include "Extensions/CodeReader.h"
#include "Extensions/SymbologyWriter.h"
#include "Platform/Strings.h"

namespace {

// A character's position is its value in the Mod 43 sum, so the order must not change.
const QString code39Alphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");

// Makes "EAN-13", "ean 13" and "EAN_13" all compare as "ean13".
QString folded(const QString& name)
{
    QString key;
    for (QChar c : name) {
        if (c != u' ' && c != u'-' && c != u'_')
            key += c.toLower();
    }
    return key;
}

// Accepts ASCII digits alone, where QChar::isDigit() would also take those of other scripts. An
// empty text passes, but checked() has refused it before.
bool allDigits(const QString& text)
{
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The GS1 check digit of the digits before it.
QChar gs1Check(const QString& digits)
{
    // Tries each digit against the validator, so making and checking a digit follow one rule. For
    // "400638133393" the digit that passes is 1.
    for (int d = 0; d <= 9; ++d) {
        if (CheckDigits::gs1Valid(digits + QChar(u'0' + d)))
            return QChar(u'0' + d);
    }
    return u'0';
}

SymbologyContent::Checked refused(const QString& why)
{
    return {std::nullopt, why};
}

// EAN-8, EAN-13 and ITF-14: `length` digits with the check digit, one fewer without it.
SymbologyContent::Checked gs1Number(const QString& symbology, const QString& text, int length)
{
    if (!allDigits(text))
        return refused(Strings::text("msg_symbology_digits_only").arg(symbology));
    // One digit short means the check digit was left out, so it is added. At full length the given
    // digit is tested, not replaced.
    if (text.size() == length - 1)
        return {text + gs1Check(text), {}};
    if (text.size() != length)
        return refused(
            Strings::text("msg_symbology_digit_count").arg(symbology).arg(length - 1).arg(length));
    if (!CheckDigits::gs1Valid(text))
        return refused(
            Strings::text("msg_symbology_check_digit")
                .arg(text.left(length - 1), gs1Check(text.left(length - 1)), text.right(1)));
    return {text, {}};
}

SymbologyContent::Checked upcE(const QString& text)
{
    if (!allDigits(text))
        return refused(Strings::text("msg_symbology_digits_only").arg(QStringLiteral("UPC-E")));
    if (text.size() != 7 && text.size() != 8)
        return refused(Strings::text("msg_upce_length"));
    if (text[0] != u'0' && text[0] != u'1')
        return refused(Strings::text("msg_upce_number_system"));
    // The check digit is that of the UPC-A number the UPC-E stands for.
    const QString upcA = CheckDigits::expandedUpcE(text.left(7) + u'0');
    if (upcA.size() != 12)
        return refused(Strings::text("msg_upce_not_a_number").arg(text));
    const QChar check = gs1Check(upcA.left(11));
    if (text.size() == 7)
        return {text + check, {}};
    if (text[7] != check)
        return refused(
            Strings::text("msg_symbology_check_digit").arg(text.left(7), check, text.right(1)));
    return {text, {}};
}

} // namespace

std::optional<QString> SymbologyContent::named(const QString& name)
{
    const QString key = folded(name);
    // "QR Code" itself folds to "qrcode", so the short name needs its own test.
    if (key == QLatin1String("qr"))
        return QStringLiteral("QR Code");
    for (const QString& symbology : CodeReader::symbologies()) {
        if (folded(symbology) == key)
            return symbology;
    }
    return std::nullopt;
}

SymbologyContent::Checked SymbologyContent::checked(const QString& symbology, const QString& text)
{
    if (text.isEmpty())
        return refused(Strings::text("msg_symbology_empty"));
    if (symbology == QLatin1String("EAN-13"))
        return gs1Number(symbology, text, 13);
    if (symbology == QLatin1String("EAN-8"))
        return gs1Number(symbology, text, 8);
    if (symbology == QLatin1String("ITF-14"))
        return gs1Number(symbology, text, 14);
    if (symbology == QLatin1String("UPC-E"))
        return upcE(text);
    if (symbology == QLatin1String("Interleaved 2 of 5")) {
        if (!allDigits(text))
            return refused(Strings::text("msg_symbology_digits_only").arg(symbology));
        // Interleaved 2 of 5 encodes digits in pairs, one in the bars and one in the spaces, so an
        // odd count cannot be written.
        if (text.size() % 2 != 0)
            return refused(
                Strings::text("msg_symbology_even_count").arg(symbology).arg(text.size()));
    }
    // The text to write is kept apart from the input, because a check character may be added and
    // the capacity messages count what the user typed.
    QString written = text;
    if (symbology == QLatin1String("Code 39") || symbology == QLatin1String("Code 39 Mod 43")) {
        for (QChar c : text) {
            if (!code39Alphabet.contains(c))
                return refused(Strings::text("msg_code39_characters").arg(c));
        }
        if (symbology == QLatin1String("Code 39 Mod 43")) {
            // The values are summed and the remainder picks the check character: "AB" is 10 + 11 =
            // 21, which is L, so "ABL" is written.
            int sum = 0;
            for (QChar c : text)
                sum += int(code39Alphabet.indexOf(c));
            written += code39Alphabet.at(sum % 43);
        }
    }
    if (SymbologyWriter::isLinear(symbology)) {
        for (QChar c : written) {
            if (c.unicode() > 127)
                return refused(Strings::text("msg_symbology_ascii").arg(symbology, c));
        }
    }
    CodeImages::Problem problem = CodeImages::Problem::None;
    // Drawing the symbol is the last test; a null result is reported as a text too long. For QR
    // the message counts UTF-8 bytes, for the others the text's length.
    if (SymbologyWriter::symbol(symbology, written, &problem).isNull()) {
        if (symbology == QLatin1String("QR Code"))
            return refused(Strings::text("msg_qr_capacity")
                               .arg(text.toUtf8().size())
                               .arg(CodeImages::qrCapacity));
        return refused(Strings::text("msg_symbology_capacity").arg(text.size()).arg(symbology));
    }
    return {written, {}};
}
