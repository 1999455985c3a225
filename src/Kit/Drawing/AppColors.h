#pragma once

#include <QColor>

// Colours shared across screens.
class AppColors
{
public:
    static QColor accentBlue() { return QColor(41, 148, 255); }
    static QColor accentBlueGradient() { return QColor(16, 115, 255); }
    static QColor pink() { return QColor(247, 82, 142); }
    static QColor pinkGradient() { return QColor(255, 115, 173); }
    static QColor destructive() { return QColor(255, 94, 87); }
    static QColor destructiveGradient() { return QColor(255, 63, 52); }
    static QColor unselectedTabGrey() { return QColor(204, 204, 204); }
    // The phone platform's named greys, 50 % and two thirds white; Qt's Qt::gray and
    // Qt::lightGray are other, lighter colours.
    static QColor gray() { return QColor::fromRgbF(0.5f, 0.5f, 0.5f); }
    static QColor lightGray() { return QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3); }

    // Follows the desktop's colour scheme: the scheme the desktop states (its portal), else
    // the platform palette's lightness; GLIMMET_APPEARANCE=dark|light overrides both.
    static bool isDark();
    // What the desktop states: -1 nothing (the palette decides), 0 light, 1 dark. The
    // windows follow a change (AppWindow listens to AppearanceNotifier).
    static void setStatedScheme(int dark);
    // White in the light appearance, black in the dark one.
    static QColor background();
    // Text on the background.
    static QColor label();
    static QColor secondaryLabel();
    // Thin separators and grouped-table backgrounds.
    static QColor separator();
    static QColor groupedBackground();
};
