/*
 * Decides between dark and light from the environment, then the stated scheme, then the palette.
 * The colours below ask again on every call, so a colour kept by a caller goes stale after a
 * switch.
 */
#include "Kit/Drawing/AppColors.h"

#include "Kit/Drawing/AppearanceNotifier.h"

#include <QGuiApplication>
#include <QPalette>

namespace {
int g_statedScheme = -1;
}

bool AppColors::isDark()
{
    const QByteArray forced = qgetenv("GLIMMET_APPEARANCE");
    if (forced == "dark")
        return true;
    if (forced == "light")
        return false;
    if (g_statedScheme >= 0)
        return g_statedScheme == 1;
    // The platform theme hands the desktop's scheme to the application palette.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

void AppColors::setStatedScheme(int dark)
{
    // Compares the effective look, not the stored number: going from -1 to 0 over a light palette,
    // or any change while the environment forces a look, emits nothing.
    const bool before = isDark();
    g_statedScheme = dark < 0 ? -1 : (dark ? 1 : 0);
    if (isDark() != before)
        emit AppearanceNotifier::shared()->changed();
}

QColor AppColors::background()
{
    return isDark() ? QColor(Qt::black) : QColor(Qt::white);
}

QColor AppColors::label()
{
    return isDark() ? QColor(Qt::white) : QColor(Qt::black);
}

QColor AppColors::secondaryLabel()
{
    return isDark() ? QColor(235, 235, 245, 153) : QColor(60, 60, 67, 153);
}

QColor AppColors::separator()
{
    return isDark() ? QColor(84, 84, 88, 153) : QColor(60, 60, 67, 74);
}

QColor AppColors::groupedBackground()
{
    return isDark() ? QColor(28, 28, 30) : QColor(242, 242, 247);
}
