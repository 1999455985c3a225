#include "App/MainStoryboard.h"

#include "Controllers/QRCodeAddressTVC.h"
#include "Controllers/QRCodeTVC.h"
#include "Controllers/QRMapVC.h"
#include "Controllers/QRNavigationController.h"
#include "Controllers/QRPermissionsTVC.h"
#include "Controllers/QRPlaceholderVC.h"
#include "Controllers/QRTabBarController.h"
#include "Kit/Navigation/Storyboard.h"
#include "Kit/Navigation/TabBarItem.h"
#include "Platform/Strings.h"

namespace {

ViewController* placeholder(const char* titleKey, const char* messageKey)
{
    return new QRPlaceholderVC(Strings::text(titleKey),
                               messageKey ? Strings::text(messageKey) : QString());
}

// A tab: its screen in its own navigation stack, with the item's title and picture.
ViewController* tab(ViewController* root, const char* titleKey, const QString& image,
                    const QString& restorationIdentifier = {})
{
    auto* navigation = new QRNavigationController(root);
    navigation->tabBarItem()->setTitle(Strings::text(titleKey));
    navigation->tabBarItem()->setImageName(image);
    navigation->setRestorationIdentifier(restorationIdentifier);
    return navigation;
}

ViewController* makeMain()
{
    auto* tabs = new QRTabBarController;
    tabs->setViewControllers({
        tab(placeholder("t_qrcodes", "t_tap_plus_to_add"), "t_qrcodes",
            QStringLiteral("ic_tabbar_codes")),
        tab(placeholder("t_barcodes", "t_tap_plus_to_add"), "t_barcodes",
            QStringLiteral("ic_tabbar_barcode"), QStringLiteral("QRBarCodeNC")),
        new QRPlaceholderVC(QString(), QString()),
        tab(placeholder("t_map", nullptr), "t_map", QStringLiteral("ic_tabbar_map")),
        tab(placeholder("t_settings", nullptr), "t_settings", QStringLiteral("ic_tabbar_settings")),
    });
    return tabs;
}

} // namespace

void MainStoryboard::registerScreens()
{
    Storyboard& storyboard = Storyboard::main();
    if (storyboard.contains(QStringLiteral("Main")))
        return;
    storyboard.registerScreen(QStringLiteral("Main"), makeMain);
    storyboard.registerScreen(QStringLiteral("QRCodeTVC"), [] { return new QRCodeTVC; });
    storyboard.registerScreen(QStringLiteral("QRCodeListTVC"),
                              [] { return placeholder("t_qrcodes", "t_tap_plus_to_add"); });
    storyboard.registerScreen(QStringLiteral("QRCodeAddressTVC"),
                              [] { return new QRCodeAddressTVC; });
    storyboard.registerScreen(QStringLiteral("QRCodeCustomizeTVC"),
                              [] { return placeholder("b_customize", nullptr); });
    storyboard.registerScreen(QStringLiteral("QRMapVC"), [] { return new QRMapVC; });
    // Glimmet's own Permissions page (camera, location, contacts).
    storyboard.registerScreen(QStringLiteral("QRPermissionsTVC"),
                              [] { return new QRPermissionsTVC; });
    storyboard.registerScreen(QStringLiteral("QRScannerNC"), [] {
        return new QRNavigationController(placeholder("t_camera", nullptr));
    });
}
