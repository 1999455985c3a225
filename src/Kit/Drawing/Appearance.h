#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// Light or dark look, decided per widget by its palette, so a window (or one part of it,
// as in the gallery) can show either. The application window takes the desktop's scheme
// (AppColors::isDark) into its palette, and every widget inherits it from there.
class Appearance
{
public:
    static bool isDark(const QWidget* view);
    // White in the light appearance, black in the dark one.
    static QColor background(const QWidget* view);
    static QColor label(const QWidget* view);
    static QColor secondaryLabel(const QWidget* view);
    static QColor separator(const QWidget* view);
    // Cards of the lists and the code page: white, or #1C1C1E in the dark.
    static QColor card(const QWidget* view);
    // The soft shadow under cards.
    static QColor cardShadow();

    // A complete palette for one appearance.
    static QPalette palette(bool dark);
};
