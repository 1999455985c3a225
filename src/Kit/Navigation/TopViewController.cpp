/*
 * Follows the presented links from the current window's root to their end: if the root presents A
 * and A presents B, the result is B.
 */
#include "Kit/Navigation/TopViewController.h"

#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/ViewController.h"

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
