/*
 * Chooses colours for one widget by the lightness of its own palette's Window colour, and builds
 * the palettes that carry this choice. A palette from palette(true), set on a widget, makes
 * isDark() answer true for it and for children that inherit it, so the colour getters follow
 * without a separate flag.
 */
#include "Kit/Drawing/Appearance.h"

#include "Kit/Drawing/AppColors.h"

#include <QWidget>

bool Appearance::isDark(const QWidget* view)
{
    // Without a widget the application-wide choice decides.
    if (!view)
        return AppColors::isDark();
    // Lightness runs from 0 to 255: the black Window of palette(true) gives 0 and counts as dark,
    // the white one gives 255 and counts as light.
    return view->palette().color(QPalette::Window).lightness() < 128;
}

QColor Appearance::background(const QWidget* view)
{
    return isDark(view) ? QColor(Qt::black) : QColor(Qt::white);
}

QColor Appearance::label(const QWidget* view)
{
    return isDark(view) ? QColor(Qt::white) : QColor(Qt::black);
}

QColor Appearance::secondaryLabel(const QWidget* view)
{
    return isDark(view) ? QColor(235, 235, 245, 153) : QColor(60, 60, 67, 153);
}

QColor Appearance::separator(const QWidget* view)
{
    return isDark(view) ? QColor(84, 84, 88, 153) : QColor(60, 60, 67, 74);
}

QColor Appearance::card(const QWidget* view)
{
    return isDark(view) ? QColor(28, 28, 30) : QColor(Qt::white);
}

QColor Appearance::cardShadow()
{
    // The same faint tone at 15 % opacity in both appearances, hence no widget parameter.
    QColor color;
    color.setRgbF(0.227f, 0.208f, 0.255f, 0.15f);
    return color;
}

QPalette Appearance::palette(bool dark)
{
    QPalette palette;
    // Must stay on the matching side of the threshold in isDark(), or widgets with this palette
    // would pick the colours of the other appearance.
    const QColor background = dark ? QColor(Qt::black) : QColor(Qt::white);
    const QColor text = dark ? QColor(Qt::white) : QColor(Qt::black);
    const QColor base = dark ? QColor(28, 28, 30) : QColor(Qt::white);
    const QColor button = dark ? QColor(44, 44, 46) : QColor(242, 242, 247);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, background);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::AlternateBase, button);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, button);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Highlight, AppColors::accentBlue());
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::PlaceholderText, secondaryLabel(nullptr));
        palette.setColor(group, QPalette::ToolTipBase, base);
        palette.setColor(group, QPalette::ToolTipText, text);
        palette.setColor(group, QPalette::Link, AppColors::accentBlue());
    }
    // A disabled widget reads its colours from this group, so Window is repeated here to keep
    // isDark() right for it; only the text turns to a muted grey.
    palette.setColor(QPalette::Disabled, QPalette::Window, background);
    palette.setColor(QPalette::Disabled, QPalette::WindowText,
                     dark ? QColor(110, 110, 115) : QColor(160, 160, 165));
    palette.setColor(QPalette::Disabled, QPalette::Text,
                     dark ? QColor(110, 110, 115) : QColor(160, 160, 165));
    palette.setColor(QPalette::Disabled, QPalette::Base, base);
    palette.setColor(QPalette::Disabled, QPalette::Button, button);
    return palette;
}
