#pragma once

#include "Kit/Navigation/NavigationController.h"

// A navigation controller in the application's bar look. Every screen presented with its
// own navigation stack is wrapped in one.
class QRNavigationController : public NavigationController
{
    Q_OBJECT
public:
    explicit QRNavigationController(ViewController* root = nullptr, QWidget* parent = nullptr);

protected:
    void viewDidLoad() override;
};
