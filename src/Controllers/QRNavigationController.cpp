/*
 * Applies the application's bar appearance once the base class has loaded the view that holds the
 * bar.
 */
#include "Controllers/QRNavigationController.h"

#include "Kit/Navigation/BarAppearance.h"

QRNavigationController::QRNavigationController(ViewController* root, QWidget* parent)
    : NavigationController(root, parent)
{}

void QRNavigationController::viewDidLoad()
{
    NavigationController::viewDidLoad();
    applyNavigationBarAppearance(navigationBar());
}
