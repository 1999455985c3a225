/*
 * Follows the chain of presented controllers from the current window's root to its last one;
 * without a window or a root controller the result is null.
 */
#include "Kit/TopViewController.h"

#include "Kit/AppWindow.h"
#include "Kit/ViewController.h"

ViewController* topViewController()
{
    AppWindow* window = AppWindow::current();
    if (!window)
        return nullptr;
    ViewController* controller = window->rootViewController();
    while (controller && controller->presentedViewController())
        controller = controller->presentedViewController();
    return controller;
}
