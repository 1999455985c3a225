#include "Controllers/QRTabBarController.h"

#include "Kit/BarAppearance.h"
#include "Kit/TabBar.h"
#include "Kit/TabBarItem.h"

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
