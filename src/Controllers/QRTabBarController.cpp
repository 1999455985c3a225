#include "Controllers/QRTabBarController.h"

#include "Kit/Navigation/BarAppearance.h"
#include "Kit/Navigation/TabBar.h"
#include "Kit/Navigation/TabBarItem.h"

QRTabBarController::QRTabBarController(QWidget* parent)
    : TabBarController(parent)
{}

void QRTabBarController::viewDidLoad()
{
    TabBarController::viewDidLoad();
    applyTabBarAppearance(tabBar());
    const auto controllers = viewControllers();
    if (controllers.size() > addItemIndex) {
        TabBarItem* item = controllers.at(addItemIndex)->tabBarItem();
        item->setEnabled(false);
        item->setImageName(QString());
        item->setTitle(QString());
    }
}
