#pragma once

#include "Kit/Navigation/TabBarController.h"
#include "Views/QRGradientButton.h"

#include <QMargins>
#include <QPointer>
#include <functional>

// The main interface: the QR code list, the barcode list, the item under the add button,
// the map and the settings. The round add button over the middle of the tab bar opens a
// menu of two buttons, scan and generate, over a dimmed screen.
class QRTabBarController : public TabBarController
{
    Q_OBJECT
public:
    explicit QRTabBarController(QWidget* parent = nullptr);

    // Index of the item that lies under the add button.
    static constexpr int addItemIndex = 2;
    // Index of the barcode list.
    static constexpr int barcodeItemIndex = 1;
    // How far the open menu moves its buttons from the add button, and how much it grows them.
    static constexpr qreal menuOffset = 90;
    static constexpr qreal menuScale = 1.25;

    QRGradientButton* buttonAdd() const { return m_buttonAdd; }
    QRGradientButton* buttonScan() const { return m_buttonScan; }
    QRGradientButton* buttonGenerate() const { return m_buttonGenerate; }
    QWidget* viewOverlay() const { return m_viewOverlay; }
    bool isAddMenuDisplayed() const { return m_isAddMenuDisplayed; }

    void onButtonAdd();
    void onButtonScan();
    void onButtonCreate();
    void updateAddMenu();
    void updateMenuFocus();

    // Whether the display has a cut-out on the side the window's safe area shows it: an
    // inset of more than 24 points there. Linux reports no cut-out, so normally false.
    bool hasNotch() const;
    // Tests only: the window's safe-area insets (none by default) and screen orientation.
    static void setSafeAreaSource(std::function<QMargins()> source);
    static void setOrientationSource(std::function<Qt::ScreenOrientation()> source);

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRGradientButton* makeMenuButton(const QColor& first, const QColor& second,
                                     const QString& imageName);
    void placeButtons();
    void closeAddMenu();
    // The focus is on one of the open menu's buttons.
    bool isMenuFocused() const;
    void onOverlayTap(const QPoint& point);

    QPointer<QRGradientButton> m_buttonAdd;
    QPointer<QRGradientButton> m_buttonScan;
    QPointer<QRGradientButton> m_buttonGenerate;
    QWidget* m_viewOverlay;
    bool m_isAddMenuDisplayed = false;
};
