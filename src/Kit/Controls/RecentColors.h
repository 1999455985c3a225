#pragma once

#include <QColor>
#include <QList>

// The colours the user chose last in a colour picker, newest first, kept in the settings
// across runs. Texts in the settings that are no colour are skipped.
class RecentColors
{
public:
    static constexpr int capacity = 6;

    static QList<QColor> colors();
    // Puts `color` first, once; the oldest beyond the capacity goes.
    static void remember(const QColor& color);
};
