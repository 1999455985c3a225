/*
 * Lays a round add button over the middle of the tab bar and runs the two-button menu it opens
 * above a dimmed overlay. One flag, m_isAddMenuDisplayed, holds the menu's state: onButtonAdd and
 * closeAddMenu change it, then updateAddMenu animates the widgets to match. The menu buttons never
 * really move; only their drawing does, so taps on them arrive through the overlay and
 * onOverlayTap, and keys through eventFilter. Choosing scan or generate closes the menu first and
 * then presents a page, dropping whatever was created for it if the presentation is refused.
 */
#include "Controllers/QRTabBarController.h"

#include "Controllers/PermissionPrompt.h"
#include "Controllers/QRCodeTVC.h"
#include "Controllers/QRNavigationController.h"
#include "Kit/Animation/LayerAnimation.h"
#include "Kit/Animation/ViewAnimation.h"
#include "Kit/Controls/Button.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Gestures/TapGestureRecognizer.h"
#include "Kit/Navigation/BarAppearance.h"
#include "Kit/Navigation/Storyboard.h"
#include "Kit/Navigation/TabBar.h"
#include "Kit/Navigation/TabBarItem.h"
#include "Kit/Popups/AlertController.h"
#include "Managers/MBHapticManager.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Platform/Permissions.h"
#include "Platform/Strings.h"
#include "Views/QRGradientButton.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>

namespace {

constexpr QSize addButtonSize(52, 52);
// The shadow under the round button: 2 px down, 3 px soft.
constexpr int addButtonShadowRoom = 5;
// The comparison in hasNotch is strict, so an inset of exactly 24 does not count as a cut-out.
constexpr qreal notchThreshold = 24;

// A function-local static is built on first use, so a source can be set before any controller
// exists. It is shared by all controllers, and stays empty until setSafeAreaSource fills it.
std::function<QMargins()>& safeAreaSource()
{
    static std::function<QMargins()> source;
    return source;
}

std::function<Qt::ScreenOrientation()>& orientationSource()
{
    static std::function<Qt::ScreenOrientation()> source;
    return source;
}

} // namespace

// The overlay is made here rather than in viewDidLoad because resizeEvent uses it without a null
// check, while the buttons are checked and may come later. Being a child of this widget, it is
// deleted with it.
QRTabBarController::QRTabBarController(QWidget* parent)
    : TabBarController(parent)
    , m_viewOverlay(new QWidget(this))
{
    // Covers the whole screen; dimmed black, invisible (and so untouchable) at rest.
    m_viewOverlay->setObjectName(QStringLiteral("viewOverlay"));
    m_viewOverlay->setGeometry(rect());
    m_viewOverlay->hide();
}

// Passing an empty function goes back to the default of no insets, since hasNotch tests the source
// before calling it.
void QRTabBarController::setSafeAreaSource(std::function<QMargins()> source)
{
    safeAreaSource() = std::move(source);
}

void QRTabBarController::setOrientationSource(std::function<Qt::ScreenOrientation()> source)
{
    orientationSource() = std::move(source);
}

bool QRTabBarController::hasNotch() const
{
    // Qt reports no display cut-out on Linux, so the safe area is empty unless a test
    // gives one.
    const QMargins insets = safeAreaSource() ? safeAreaSource()() : QMargins();
    // Stays in force when there is neither a source nor a screen; it matches no case below, so the
    // answer is then false.
    Qt::ScreenOrientation orientation = Qt::PrimaryOrientation;
    if (orientationSource())
        orientation = orientationSource()();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        orientation = screen->orientation();
    // The inset looked at is the one on the side where the top of an upright display ends up: top
    // in portrait, left in landscape, right in inverted landscape. Upside-down portrait falls to
    // the default and reports none.
    switch (orientation) {
    case Qt::PortraitOrientation:
        return insets.top() > notchThreshold;
    case Qt::LandscapeOrientation:
        return insets.left() > notchThreshold;
    case Qt::InvertedLandscapeOrientation:
        return insets.right() > notchThreshold;
    default:
        return false;
    }
}

// Needs m_buttonAdd to exist and to be placed already: the new button copies its geometry, and
// takes half its height as corner radius, which makes it a circle of the same size.
QRGradientButton* QRTabBarController::makeMenuButton(const QColor& first, const QColor& second,
                                                     const QString& imageName)
{
    auto* button = QRGradientButton::makeGradientButton(first, second, m_buttonAdd->geometry(),
                                                        m_buttonAdd->height() * 0.5, this);
    button->setObjectName(imageName);
    button->button()->setImageName(imageName);
    // Grown by menuScale the inset is drawn as 12.8 * 1.25 = 16, the same as the add button's own.
    button->button()->setImageInsets(QMarginsF(12.8, 12.8, 12.8, 12.8));
    button->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    button->button()->setEnabled(true);
    // Directly under the add button also means above the overlay, which viewDidLoad has put under
    // the add button before this is called.
    button->stackUnder(m_buttonAdd);
    button->show();
    return button;
}

// The order matters: the add button is made and placed first, then the overlay is stacked under
// it, and only then are the menu buttons made, because they copy the add button's frame and slip
// in between the two.
void QRTabBarController::viewDidLoad()
{
    TabBarController::viewDidLoad();
    applyTabBarAppearance(tabBar());

    m_buttonAdd = QRGradientButton::makeGradientButton(AppColors::accentBlue(),
                                                       AppColors::accentBlueGradient(),
                                                       QRect(QPoint(), addButtonSize), 26, this);
    m_buttonAdd->setObjectName(QStringLiteral("buttonAdd"));
    Button* add = m_buttonAdd->button();
    add->setImageName(QStringLiteral("ic_add"));
    add->setImageInsets(QMarginsF(16, 16, 16, 16));
    add->setEnabled(true);
    add->setAccessibleName(Strings::text("b_add"));
    connect(add, &QAbstractButton::clicked, this, &QRTabBarController::onButtonAdd);
    // The menu buttons do not exist yet, so this call moves the add button alone.
    placeButtons();
    // Only the colour is set here; updateAddMenu animates the width, to 2 when the menu opens and
    // back to 0 when it closes.
    Layer::of(add)->setBorderColor(Qt::white);
    m_buttonAdd->show();
    m_buttonAdd->raise();

    m_viewOverlay->setAutoFillBackground(false);
    Layer* overlay = Layer::of(m_viewOverlay);
    // Alpha 128 of 255 is about half black, so the layer's opacity can run the full way from 0 to
    // 1 and the screen behind still shows through.
    overlay->setBackgroundColor(QColor(0, 0, 0, 128));
    overlay->setOpacity(0);
    auto* tap = new TapGestureRecognizer(m_viewOverlay);
    // The location is taken in this controller's coordinates, the ones onOverlayTap compares with
    // the buttons' positions.
    connect(tap, &GestureRecognizer::triggered, this, [this](GestureRecognizer* recognizer) {
        if (recognizer->state() == GestureRecognizer::State::Ended)
            onOverlayTap(recognizer->location(this).toPoint());
    });
    m_viewOverlay->show();
    m_viewOverlay->stackUnder(m_buttonAdd);

    m_buttonScan = makeMenuButton(AppColors::accentBlue(), AppColors::accentBlueGradient(),
                                  QStringLiteral("ic_scan"));
    m_buttonScan->button()->setAccessibleName(Strings::text("b_scan"));
    connect(m_buttonScan->button(), &QAbstractButton::clicked, this,
            &QRTabBarController::onButtonScan);
    m_buttonGenerate =
        makeMenuButton(AppColors::pink(), AppColors::pinkGradient(), QStringLiteral("ic_generate"));
    m_buttonGenerate->button()->setAccessibleName(Strings::text("b_generate"));
    connect(m_buttonGenerate->button(), &QAbstractButton::clicked, this,
            &QRTabBarController::onButtonCreate);
    ViewAnimation::setAlpha(m_buttonGenerate, 0);
    ViewAnimation::setAlpha(m_buttonScan, 0);
    updateMenuFocus();

    const auto controllers = viewControllers();
    // With fewer than three controllers there is no item under the add button. Where there is one,
    // it is disabled and blanked so that it neither shows nor can be chosen behind the button.
    if (controllers.size() > addItemIndex) {
        TabBarItem* item = controllers.at(addItemIndex)->tabBarItem();
        item->setEnabled(false);
        item->setImageName(QString());
        item->setTitle(QString());
    }
    // The controller filters its own events, which include key presses that a focused child
    // ignored and Qt passed up to its parents.
    installEventFilter(this);
}

// Called from viewDidLoad and on every resize; a resize can come before the buttons are made,
// hence the early return.
void QRTabBarController::placeButtons()
{
    if (!m_buttonAdd)
        return;
    // On a phone the button stays where it was first put; a desktop window can be
    // resized, so it follows the tab bar's middle.
    const QRect bar = tabBar()->geometry();
    // With a cut-out the button's centre sits 8 px above the bar's top edge, otherwise at about
    // the bar's middle.
    const qreal y = hasNotch() ? bar.top() - 8 : bar.center().y() + 0.5;
    const QPoint centre(qRound(bar.center().x() + 0.5), qRound(y));
    QRect frame(QPoint(), addButtonSize);
    frame.moveCenter(centre);
    // Whole, with its shadow, above the window's bottom edge: a short tab bar (a phone's
    // shell gives no room below it) would cut the circle.
    const int lowest = height() - addButtonShadowRoom;
    // In a window 640 px high lowest is 635, so a frame reaching that row is moved up to end at
    // row 634, leaving rows 635 to 639 for the shadow.
    if (frame.bottom() >= lowest)
        frame.moveBottom(lowest - 1);
    m_buttonAdd->setGeometry(frame);
    // The menu buttons share the add button's frame even while the menu is open; their offset
    // lives in the transform and is kept across a resize.
    for (QRGradientButton* button : {m_buttonScan.data(), m_buttonGenerate.data()}) {
        if (button)
            button->setGeometry(frame);
    }
}

void QRTabBarController::resizeEvent(QResizeEvent* event)
{
    TabBarController::resizeEvent(event);
    m_viewOverlay->setGeometry(rect());
    // Applies the pending layout now, so that placeButtons reads the tab bar's new geometry and
    // not the one from before the resize.
    if (layout())
        layout()->activate();
    placeButtons();
}

// Toggles the menu. The add button, Escape and a tap beside the menu's buttons all come here.
void QRTabBarController::onButtonAdd()
{
    MBHapticManager::shared().impact();
    m_isAddMenuDisplayed = !m_isAddMenuDisplayed;
    updateAddMenu();
    // The open menu has the keys: the focus goes to its first button, and back to the add
    // button when it closes.
    if (m_isAddMenuDisplayed && m_buttonScan)
        m_buttonScan->button()->setFocus(Qt::PopupFocusReason);
    else if (m_buttonAdd && isMenuFocused())
        m_buttonAdd->button()->setFocus(Qt::PopupFocusReason);
}

bool QRTabBarController::isMenuFocused() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && ((m_buttonScan && focus == m_buttonScan->button()) ||
                     (m_buttonGenerate && focus == m_buttonGenerate->button()));
}

// Tab reaches the menu's buttons only while they can be seen.
void QRTabBarController::updateMenuFocus()
{
    for (QRGradientButton* button : {m_buttonScan.data(), m_buttonGenerate.data()}) {
        if (button)
            button->button()->setFocusPolicy(m_isAddMenuDisplayed ? Qt::StrongFocus : Qt::NoFocus);
    }
}

// Only plays the animations for the current flag and does not change it. The add button's rotation
// is relative, so this must run exactly once for each change of the flag.
void QRTabBarController::updateAddMenu()
{
    if (!m_buttonAdd)
        return;
    updateMenuFocus();
    Button* add = m_buttonAdd->button();
    if (m_isAddMenuDisplayed) {
        // The two steps turn the plus by 67 + 68 = 135 degrees. A plus looks the same every 90, so
        // it comes to rest as a cross; closing turns it back by the same 135.
        LayerAnimation(add)
            .step(0.1)
            .scaleBy(0.2)
            .rotateBy(67)
            .borderWidth(1)
            .step(0.1)
            .scaleBy(-0.2)
            .rotateBy(68)
            .borderWidth(2)
            .play();
        LayerAnimation(m_viewOverlay).step(0.2).opacity(1).play();
        // The buttons are made opaque before the run starts, so they can be seen all the way out
        // from under the add button.
        ViewAnimation::setAlpha(m_buttonScan, 1);
        ViewAnimation::setAlpha(m_buttonGenerate, 1);
        ViewAnimation::run(0.3, 0, ViewAnimation::easing(AnimationOptionCurveEaseInOut),
                           [this, add] {
                               ViewAnimation::setTransform(m_buttonScan, menuScale,
                                                           QPointF(-menuOffset, -menuOffset));
                               ViewAnimation::setTransform(m_buttonGenerate, menuScale,
                                                           QPointF(menuOffset, -menuOffset));
                               // Only the white ring and the turned plus remain.
                               add->setBackgroundImage(QImage());
                               ViewAnimation::setAlpha(m_buttonAdd->viewShadow(), 0);
                           },
                           {});
    } else {
        LayerAnimation(add).step(0.2).rotateBy(-135).borderWidth(0).play();
        LayerAnimation(m_viewOverlay).step(0.2).opacity(0).play();
        ViewAnimation::run(0.3, 0, ViewAnimation::easing(AnimationOptionCurveEaseInOut),
                           [this] {
                               // Puts back the gradient background that opening the menu took
                               // away.
                               m_buttonAdd->applyGradient();
                               ViewAnimation::setAlpha(m_buttonAdd->viewShadow(), 1);
                               ViewAnimation::setTransform(m_buttonScan, 1, QPointF());
                               ViewAnimation::setTransform(m_buttonGenerate, 1, QPointF());
                           },
                           {});
        // They vanish as they arrive under the add button.
        for (QWidget* button : {static_cast<QWidget*>(m_buttonScan.data()),
                                static_cast<QWidget*>(m_buttonGenerate.data())}) {
            // Opacity is held at 1 for 0.2 s and fades in the last 0.1 s, which together match the
            // 0.3 s of the slide back.
            LayerAnimation(button).step(0.2).opacity(1).step(0.1).opacity(0).play();
        }
    }
}

void QRTabBarController::onOverlayTap(const QPoint& point)
{
    // The open menu's buttons are drawn moved and grown over the overlay while their
    // widgets stay under the add button, so a tap on what the user sees lands here.
    if (m_isAddMenuDisplayed) {
        for (QRGradientButton* button : {m_buttonScan.data(), m_buttonGenerate.data()}) {
            if (!button)
                continue;
            // The layer's transform gives the drawn rectangle relative to the button, 52 * 1.25 =
            // 65 px a side; adding the button's position brings it into the coordinates of the
            // point.
            const QRect drawn =
                Layer::of(button)->transform().mapRect(QRectF(button->rect())).toRect();
            if (drawn.translated(button->pos()).contains(point)) {
                // The click runs onButtonScan or onButtonCreate, which close the menu themselves.
                // Falling through to onButtonAdd after it would toggle the menu open again.
                button->button()->click();
                return;
            }
        }
    }
    onButtonAdd();
}

bool QRTabBarController::eventFilter(QObject* watched, QEvent* event)
{
    // With the menu closed, every key keeps its usual meaning in the base class.
    if (watched != this || event->type() != QEvent::KeyPress || !m_isAddMenuDisplayed)
        return TabBarController::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Escape:
        onButtonAdd();
        return true;
    // Scan is drawn on the left, generate on the right.
    case Qt::Key_Left:
    case Qt::Key_Up:
        if (m_buttonScan)
            m_buttonScan->button()->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (m_buttonGenerate)
            m_buttonGenerate->button()->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (isMenuFocused()) {
            // The cast holds because isMenuFocused has just shown that the focus widget is one of
            // the two menu buttons. With the focus elsewhere the key goes on to the base class.
            static_cast<QAbstractButton*>(QApplication::focusWidget())->click();
            return true;
        }
        break;
    default:
        break;
    }
    return TabBarController::eventFilter(watched, event);
}

// Unlike onButtonAdd, this plays no haptic and leaves the focus alone; both callers give their own
// feedback.
void QRTabBarController::closeAddMenu()
{
    // The closing animation turns the add button back by a relative angle: played on a
    // closed menu (Ctrl+N, the scan keys) it would leave a cross and flash the hidden buttons.
    if (!m_isAddMenuDisplayed)
        return;
    m_isAddMenuDisplayed = false;
    updateAddMenu();
}

void QRTabBarController::onButtonScan()
{
    closeAddMenu();
    // Only an outright denial stops here with an alert; any other state goes on to the scanner.
    const Permissions::State state = Permissions::shared().state(Permissions::Capability::Camera);
    if (state == Permissions::State::Denied) {
        MBHapticManager::shared().error();
        auto* alert =
            new AlertController(Strings::text("t_camera"), Strings::text("t_grant_access"), this);
        // The action runs later, when the user picks it, so the controller is held by a QPointer
        // and checked in case it has been destroyed by then.
        alert->addAction(AlertAction(
            Strings::text("t_settings"), AlertAction::Style::Default,
            [guard = QPointer<QRTabBarController>(this)] {
                if (!guard)
                    return;
                // Glimmet's own Permissions page stands for the
                // system's page of the application's settings.
                ViewController* page = Storyboard::main().instantiateViewController(
                    QStringLiteral("QRPermissionsTVC"));
                if (!page)
                    return;
                auto* navigation = new QRNavigationController(page);
                navigation->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
                guard->present(navigation, true);
                // A refused presentation leaves the navigation controller without a presenter, so
                // it is deleted here, as the scanner is below.
                if (guard->presentedViewController() != navigation)
                    delete navigation;
            }));
        alert->addAction(AlertAction(Strings::text("b_cancel"), AlertAction::Style::Cancel));
        alert->present(this, true);
        return;
    }
    MBHapticManager::shared().impact();
    // Undecided access is asked for by the scanner itself.
    ViewController* scanner =
        Storyboard::main().instantiateViewController(QStringLiteral("QRScannerNC"));
    if (!scanner)
        return;
    scanner->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    present(scanner, true);
    if (presentedViewController() != scanner)
        delete scanner; // refused: already presenting
}

void QRTabBarController::onButtonCreate()
{
    MBHapticManager::shared().impact();
    closeAddMenu();
    // The record goes into the shared context before its page opens, so each way of failing to
    // show the page has to take it out again.
    const std::shared_ptr<Code> code = AMCoreData::context()->insert<Code>();
    code->setIsOwn(true);
    // Started from the barcode list, the new code is a barcode; from any other tab it keeps the
    // type it was created with.
    const QList<TabBarItem*> items = tabBar()->items();
    if (items.indexOf(tabBar()->selectedItem()) == barcodeItemIndex)
        code->setType(QRCodeType::bar);
    // Refused (already presenting): the new record goes with its page.
    if (!QRCodeTVC::presentPage(this, code, QRCodeTVCMode::add))
        AMCoreData::context()->deleteObject(code);
}
