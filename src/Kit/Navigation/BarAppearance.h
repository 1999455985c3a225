#pragma once

#include <QColor>
#include <QFont>

class NavigationBar;
class TabBar;

// The look of navigation bars and the tab bar.
struct NavigationBarAppearance
{
    bool configured = false;
    QColor tint; // button colour
    QFont titleFont;
    QFont doneButtonFont;
    qreal highlightedAlpha = 0.7;
    qreal disabledAlpha = 0.3;
    bool showsShadowLine = true;
    // Background and title colours follow the light or dark appearance when unset.
    QColor background() const;
    QColor titleColor() const;
};

struct TabBarAppearance
{
    bool configured = false;
    QColor normalColor;
    QColor selectedColor;
    QFont normalFont;
    QFont selectedFont;
    bool showsShadowLine = true;
    QColor background() const;
};

// Gives the bar the application's look, and makes it the look of every navigation bar
// created afterwards.
void applyNavigationBarAppearance(NavigationBar* navigationBar);
// Gives the tab bar the application's look.
void applyTabBarAppearance(TabBar* tabBar);

// The application-wide navigation bar look (unconfigured until the first call above).
const NavigationBarAppearance& defaultNavigationBarAppearance();
