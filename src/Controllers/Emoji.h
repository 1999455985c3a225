#pragma once

#include <QString>

// The emojis of the code page's toasts, by their Unicode scalar values.
namespace Emoji {

// U+1F44C
inline QString okHand()
{
    return QString::fromUcs4(U"\U0001F44C");
}
// U+1F973
inline QString party()
{
    return QString::fromUcs4(U"\U0001F973");
}
// U+1F937 U+1F3FB U+200D U+2642 U+FE0F: one man-shrugging sign with light skin tone.
inline QString shrug()
{
    return QString::fromUcs4(U"\U0001F937\U0001F3FB\u200D\u2642\uFE0F");
}

} // namespace Emoji
