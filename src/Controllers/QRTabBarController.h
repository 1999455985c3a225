#pragma once

#include "Kit/Navigation/TabBarController.h"

// The main interface: the QR code list, the barcode list, the item under the add button,
// the map and the settings.
class QRTabBarController : public TabBarController
{
    Q_OBJECT
public:
    explicit QRTabBarController(QWidget* parent = nullptr);

    // Index of the item that lies under the add button.
    static constexpr int addItemIndex = 2;

protected:
    void viewDidLoad() override;
};
