/*
 * Fills the shared storyboard with functions that build screens, each under an identifier. The one
 * for "Main" builds the tab bar and asks the same storyboard for the screens inside it, so the
 * identifiers used there must match the registered ones. Those lookups happen when "Main" is
 * instantiated, which must therefore come after registration has finished.
 */
#include "App/MainStoryboard.h"

#include "Controllers/QRCodeAddressTVC.h"
#include "Controllers/QRCodeCustomizeTVC.h"
#include "Controllers/QRCodeListTVC.h"
#include "Controllers/QRCodeTVC.h"
#include "Controllers/QRMapVC.h"
#include "Controllers/QRNavigationController.h"
#include "Controllers/QRPermissionsTVC.h"
#include "Controllers/QRPlaceholderVC.h"
#include "Controllers/QRScannerVC.h"
#include "Controllers/QRSettingsTVC.h"
#include "Controllers/QRTabBarController.h"
#include "Kit/Navigation/Storyboard.h"
#include "Kit/Navigation/TabBarItem.h"
#include "Platform/Strings.h"

namespace {

// A tab: its screen in its own navigation stack, with the item's title and picture.
ViewController* tab(ViewController* root, const char* titleKey, const QString& image,
                    const QString& restorationIdentifier = {})
{
    // The identifier is set before the screen loads: the barcode list reads it then.
    auto* navigation = new QRNavigationController;
    navigation->setRestorationIdentifier(restorationIdentifier);
    // The screen becomes the bottom of its own stack, so moving forward in one tab leaves the
    // others where they were.
    navigation->setViewControllers({root});
    // The title is a key that Strings turns into the text shown, not the text itself.
    navigation->tabBarItem()->setTitle(Strings::text(titleKey));
    navigation->tabBarItem()->setImageName(image);
    return navigation;
}

ViewController* makeMain()
{
    const Storyboard& storyboard = Storyboard::main();
    auto* tabs = new QRTabBarController;
    // The list gives the order of the tabs. The placeholder is third of five and so holds the
    // middle place. The first two entries instantiate the same identifier and differ only in
    // title, picture and restoration identifier.
    tabs->setViewControllers({
        tab(storyboard.instantiateViewController(QStringLiteral("QRCodeListTVC")), "t_qrcodes",
            QStringLiteral("ic_tabbar_codes")),
        // The restoration identifier makes this list show barcodes.
        tab(storyboard.instantiateViewController(QStringLiteral("QRCodeListTVC")), "t_barcodes",
            QStringLiteral("ic_tabbar_barcode"), QStringLiteral("QRBarCodeNC")),
        // Lies under the add button; the tab controller disables it.
        new QRPlaceholderVC(QString(), QString()),
        tab(storyboard.instantiateViewController(QStringLiteral("QRMapVC")), "t_map",
            QStringLiteral("ic_tabbar_map")),
        tab(storyboard.instantiateViewController(QStringLiteral("QRSettingsTVC")), "t_settings",
            QStringLiteral("ic_tabbar_settings")),
    });
    return tabs;
}

} // namespace

void MainStoryboard::registerScreens()
{
    Storyboard& storyboard = Storyboard::main();
    // "Main" stands for the whole set, as it is registered together with the rest. A new screen
    // belongs below this check, or a second call would register it again.
    if (storyboard.contains(QStringLiteral("Main")))
        return;
    storyboard.registerScreen(QStringLiteral("Main"), makeMain);
    storyboard.registerScreen(QStringLiteral("QRCodeTVC"), [] { return new QRCodeTVC; });
    storyboard.registerScreen(QStringLiteral("QRCodeListTVC"), [] { return new QRCodeListTVC; });
    storyboard.registerScreen(QStringLiteral("QRSettingsTVC"), [] { return new QRSettingsTVC; });
    storyboard.registerScreen(QStringLiteral("QRCodeAddressTVC"),
                              [] { return new QRCodeAddressTVC; });
    storyboard.registerScreen(QStringLiteral("QRCodeCustomizeTVC"),
                              [] { return new QRCodeCustomizeTVC; });
    storyboard.registerScreen(QStringLiteral("QRMapVC"), [] { return new QRMapVC; });
    // Glimmet's own Permissions page (camera, location, contacts).
    storyboard.registerScreen(QStringLiteral("QRPermissionsTVC"),
                              [] { return new QRPermissionsTVC; });
    // Whoever asks for this identifier gets the navigation controller, with the scanner as its
    // root, and not the scanner itself.
    storyboard.registerScreen(QStringLiteral("QRScannerNC"),
                              [] { return new QRNavigationController(new QRScannerVC); });
}
