#pragma once

// The scanner tests' stage: the scanner as the tabs present it (full screen, in a navigation
// of its own) over a plain root screen of an 800×600 window. Its camera comes from
// QRScannerVC's camera factory, set before present().
#include "Controllers/QRCodeTVC.h"
#include "Controllers/QRScannerVC.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/NavigationController.h"
#include "Kit/Navigation/Storyboard.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <memory>

struct ScannerScreen
{
    std::unique_ptr<AppWindow> window;
    QPointer<ViewController> root;
    QPointer<NavigationController> navigation;
    QPointer<QRScannerVC> scanner;

    // `settle`: let the events the presentation posted run, as a shown window would.
    void present(bool settle = true)
    {
        window = std::make_unique<AppWindow>();
        window->resize(800, 600);
        root = new ViewController;
        window->setRootViewController(root);
        window->show();
        navigation = qobject_cast<NavigationController*>(
            Storyboard::main().instantiateViewController(QStringLiteral("QRScannerNC")));
        QVERIFY(navigation);
        scanner = qobject_cast<QRScannerVC*>(navigation->topViewController());
        QVERIFY(scanner);
        navigation->setModalPresentationStyle(ViewController::ModalPresentationStyle::FullScreen);
        root->present(navigation, false);
        if (settle)
            QCoreApplication::processEvents();
    }

    // The code page over the scanner, once a code was taken.
    QRCodeTVC* codePage() const
    {
        return navigation ? qobject_cast<QRCodeTVC*>(navigation->topViewController()) : nullptr;
    }
};
