/*
 * Turns an ASCII text into the bars and spaces of a Code 128 symbol in two stages. The first walks
 * the text with a current character set and a position, collecting symbol values: a start value,
 * then data, shifts and switches. The second appends the checksum and stop value and spells each
 * value out through the width table. A set switch leaves the position alone, so the same character
 * is looked at again in the new set.
 */
#include "Extensions/Code128Encoder.h"

#include <array>

namespace {

// Bar and space widths of the symbol values 0 to 105, bar first; 106 is the stop pattern.
constexpr std::array<const char*, 107> patterns = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122",  "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122",  "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123",  "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",  "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311",  "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411",  "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412",  "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",  "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211",  "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113",  "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

// These values share their numbers with data: 99 is the digit pair "99" while set C is current,
// but a switch to C in sets A and B.
enum Value : int
{
    shift = 98,
    switchToC = 99,
    switchToB = 100,
    switchToA = 101,
    startA = 103,
    startB = 104,
    startC = 105,
    stop = 106,
};

enum class Set
{
    A,
    B,
    C
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Control characters are in set A only, lower-case letters and a few signs in set B only.
bool onlyInA(char c)
{
    // Relies on encode having refused bytes above 127, which are negative where char is signed and
    // would pass as control characters.
    return c < 32;
}

bool onlyInB(char c)
{
    return c >= 96;
}

int valueIn(Set set, char c)
{
    // Set A holds 32 to 95 as values 0 to 63, then the control characters as 64 to 95: a line feed
    // (10) becomes 74. In set B an "a" (97) becomes 65.
    if (set == Set::A)
        return c < 32 ? c + 64 : c - 32;
    return c - 32;
}

int digitsFrom(const QByteArray& text, qsizetype i)
{
    int n = 0;
    while (i + n < text.size() && isDigit(text[i + n]))
        ++n;
    return n;
}

// The set for the letters starting at i: A when a control character comes before any
// character of set B only.
Set letterSet(const QByteArray& text, qsizetype i)
{
    for (; i < text.size(); ++i) {
        if (onlyInA(text[i]))
            return Set::A;
        if (onlyInB(text[i]))
            return Set::B;
    }
    return Set::B;
}

} // namespace

std::vector<bool> Code128Encoder::encode(const QByteArray& ascii)
{
    if (ascii.isEmpty())
        return {};
    for (char c : ascii) {
        if (static_cast<unsigned char>(c) > 127)
            return {};
    }

    std::vector<int> values;
    const qsizetype n = ascii.size();
    // Pairs of digits go in set C: worth it for four digits or more, or a text of two.
    const int leadingDigits = digitsFrom(ascii, 0);
    Set set = leadingDigits >= 4 || (leadingDigits == 2 && n == 2) ? Set::C : letterSet(ascii, 0);
    values.push_back(set == Set::C ? startC : set == Set::A ? startA : startB);

    qsizetype i = 0;
    while (i < n) {
        if (set == Set::C) {
            if (digitsFrom(ascii, i) >= 2) {
                values.push_back((ascii[i] - '0') * 10 + (ascii[i + 1] - '0'));
                i += 2;
                continue;
            }
            set = letterSet(ascii, i);
            // No character is consumed here. At most one digit is left at i, so the next turn
            // cannot go straight back to set C.
            values.push_back(set == Set::A ? switchToA : switchToB);
            continue;
        }
        const int digits = digitsFrom(ascii, i);
        // A switch must pay for itself: six digits inside a text cost 1 + 3 + 1 values instead of
        // 6, four at the end 1 + 2 instead of 4. Four in the middle would gain nothing.
        if (digits >= 6 || (digits >= 4 && i + digits == n)) {
            // An odd run leaves its first digit in the current set.
            if (digits % 2 == 1) {
                values.push_back(valueIn(set, ascii[i]));
                ++i;
            }
            set = Set::C;
            values.push_back(switchToC);
            continue;
        }
        const char c = ascii[i];
        if ((set == Set::B && onlyInA(c)) || (set == Set::A && onlyInB(c))) {
            const Set other = set == Set::A ? Set::B : Set::A;
            // Shift covers one character only, so two in a row from the other set are worth a
            // switch.
            const bool nextToo =
                i + 1 < n && (other == Set::A ? onlyInA(ascii[i + 1]) : onlyInB(ascii[i + 1]));
            if (nextToo) {
                set = other;
                values.push_back(set == Set::A ? switchToA : switchToB);
            } else {
                values.push_back(shift);
                values.push_back(valueIn(other, c));
                ++i;
            }
            continue;
        }
        values.push_back(valueIn(set, c));
        ++i;
    }

    // The start value counts once, each later value times its position. For "12" that is 105 + 12
    // * 1 = 117, and 117 % 103 = 14.
    int checksum = values[0];
    for (size_t k = 1; k < values.size(); ++k)
        checksum += values[k] * int(k);
    values.push_back(checksum % 103);
    values.push_back(stop);

    std::vector<bool> modules;
    // A pattern is 11 modules wide, the stop pattern 13, hence the 2 extra.
    modules.reserve(values.size() * 11 + 2);
    for (int value : values) {
        bool bar = true;
        for (const char* width = patterns[size_t(value)]; *width; ++width, bar = !bar)
            modules.insert(modules.end(), size_t(*width - '0'), bar);
    }
    return modules;
}
