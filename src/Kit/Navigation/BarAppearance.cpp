/*
 * Builds the looks of the navigation bar and the tab bar, and keeps one shared navigation look.
 * Each new navigation bar copies that shared value in its constructor, so
 * applyNavigationBarAppearance has to run before a bar is created for the bar to pick it up by
 * itself. The tab bar look is not kept here and reaches only the bar passed in.
 */
#include "Kit/Navigation/BarAppearance.h"

#include "Kit/Drawing/AppColors.h"
#include "Kit/Navigation/NavigationBar.h"
#include "Kit/Navigation/TabBar.h"

namespace {

NavigationBarAppearance& sharedNavigationAppearance()
{
    static NavigationBarAppearance appearance;
    return appearance;
}

// Sizes are in device-independent pixels, the unit every layout of the kit uses.
QFont systemFont(int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

} // namespace

QColor NavigationBarAppearance::background() const
{
    // Asked of AppColors on each call rather than stored, so a copied appearance holds no outdated
    // background.
    return AppColors::background();
}

QColor NavigationBarAppearance::titleColor() const
{
    return AppColors::label();
}

QColor TabBarAppearance::background() const
{
    return AppColors::background();
}

const NavigationBarAppearance& defaultNavigationBarAppearance()
{
    return sharedNavigationAppearance();
}

void applyNavigationBarAppearance(NavigationBar* navigationBar)
{
    NavigationBarAppearance appearance;
    appearance.configured = true;
    appearance.tint = AppColors::accentBlue();
    appearance.titleFont = systemFont(21, QFont::Bold);
    appearance.doneButtonFont = systemFont(15, QFont::Bold);
    appearance.highlightedAlpha = 0.7;
    appearance.disabledAlpha = 0.3;
    appearance.showsShadowLine = false;
    // Stored before the null test, so a call with null still sets the look for later bars.
    sharedNavigationAppearance() = appearance;
    if (navigationBar)
        navigationBar->setAppearance(appearance);
}

void applyTabBarAppearance(TabBar* tabBar)
{
    if (!tabBar)
        return;
    TabBarAppearance appearance;
    appearance.configured = true;
    appearance.normalColor = AppColors::unselectedTabGrey();
    appearance.selectedColor = AppColors::pink();
    appearance.normalFont = systemFont(11, QFont::Medium);
    appearance.selectedFont = systemFont(11, QFont::DemiBold);
    appearance.showsShadowLine = false;
    tabBar->setAppearance(appearance);
}
