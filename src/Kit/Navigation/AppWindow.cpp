#include "Kit/Navigation/AppWindow.h"

#include "Kit/Animation/Animator.h"
#include "Kit/Controls/AccessibleNames.h"
#include "Kit/Controls/FocusRing.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/AppearanceNotifier.h"
#include "Kit/Gestures/TouchTargets.h"
#include "Kit/Navigation/BarButtonItem.h"
#include "Kit/Navigation/NavigationController.h"
#include "Kit/Navigation/NavigationItem.h"
#include "Kit/Navigation/ViewController.h"
#include "Kit/Popups/ModalCard.h"
#include "Kit/Popups/ModalLayer.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QShowEvent>

namespace {
// A guarded pointer: it turns null when the window is destroyed, so current() then returns null
// instead of a dangling pointer.
QPointer<AppWindow> g_current;
constexpr int presentDurationMs = 300;

// The screen's enabled bar item of one of the system kinds, first match wins.
BarButtonItem* systemItem(ViewController* screen, BarButtonItem::SystemItem kind)
{
    // Left items are searched before right ones. A disabled match is passed over, so with a
    // disabled Cancel handleEscape moves on to its next choice.
    NavigationItem* item = screen->navigationItem();
    for (const auto& items : {item->leftBarButtonItems(), item->rightBarButtonItems()}) {
        for (BarButtonItem* button : items) {
            if (button && button->systemItem() == kind && button->isEnabled())
                return button;
        }
    }
    return nullptr;
}

} // namespace

AppWindow::AppWindow(QWidget* parent)
    : QWidget(parent)
{
    AccessibleNames::install();
    TouchTargets::install();
    resize(defaultSize);
    // A phone's shell gives the window what lies above its on-screen keyboard: 360 x 400 on
    // the smallest phones.
    setMinimumSize(320, 400);
    setWindowTitle(QStringLiteral("Glimmet"));
    setAttribute(Qt::WA_AcceptTouchEvents);
    applyAppearance();
    connect(AppearanceNotifier::shared(), &AppearanceNotifier::changed, this,
            &AppWindow::applyAppearance);
    setAutoFillBackground(true);
    new FocusRing(this);
    if (!g_current)
        g_current = this;
}

AppWindow::~AppWindow() = default;

void AppWindow::applyAppearance()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AppColors::background());
    setPalette(palette);
    // Some views draw from the application's appearance rather than their palette.
    update();
}

AppWindow* AppWindow::current()
{
    return g_current;
}

void AppWindow::makeKeyAndVisible()
{
    g_current = this;
    show();
    raise();
    activateWindow();
}

void AppWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show is the window system restoring a minimised window: the screens
    // did not go anywhere, so it is no appearance.
    if (event->spontaneous())
        return;
    // Root changes and presentations made while the window is hidden send no appearance calls, so
    // the topmost screen gets them here. Begin and end come back to back because nothing is
    // animated.
    if (ViewController* top = topmost()) {
        top->beginAppearanceTransition(true, false);
        top->endAppearanceTransition();
    }
}

void AppWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    if (ViewController* top = topmost()) {
        top->beginAppearanceTransition(false, false);
        top->endAppearanceTransition();
    }
}

ViewController* AppWindow::topmost() const
{
    // Searches from the latest presentation down. Entries whose screen has been destroyed are null
    // and skipped: with [A, null] the answer is A, and with no live entry it is the root.
    for (auto it = m_presented.rbegin(); it != m_presented.rend(); ++it) {
        if (*it)
            return *it;
    }
    return m_root;
}

QList<ViewController*> AppWindow::presentedViewControllers() const
{
    QList<ViewController*> list;
    for (const auto& controller : m_presented) {
        if (controller)
            list << controller.data();
    }
    return list;
}

void AppWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_root)
        m_root->setGeometry(rect());
    // Covered screens are resized too, although hidden, so they already fit when a dismissal
    // uncovers them.
    for (ViewController* controller : presentedViewControllers())
        controller->setGeometry(rect());
}

void AppWindow::setRootViewController(ViewController* controller, int crossFadeMs)
{
    QPointer<ViewController> old = m_root;
    // Setting the current root again must stop here; further down it would be hidden and deleted
    // as the old root.
    if (old == controller)
        return;
    // The old screen's picture lies over the new screen and fades out: a cross-fade.
    QLabel* snapshot = nullptr;
    // The picture has to be taken now, while the old screen is still shown. Without a snapshot the
    // rest of the method makes a plain, immediate switch.
    if (old && crossFadeMs > 0 && isVisible() && !Animator::instant()) {
        snapshot = new QLabel(this);
        snapshot->setObjectName(QStringLiteral("transitionViewAnimation"));
        snapshot->setPixmap(old->grab());
        snapshot->setGeometry(rect());
    }
    const bool visible = isVisible();
    // Assigned before loading, so that a replacement made from inside loadViewIfNeeded() finds
    // this controller as its old root and the comparison below can notice it.
    m_root = controller;
    if (controller) {
        controller->setParent(this);
        controller->setGeometry(rect());
        // Loading may replace the root at once (the first screen does): then that call
        // has already taken the old root away.
        controller->loadViewIfNeeded();
        if (m_root != controller) {
            delete snapshot;
            return;
        }
    }
    if (old && visible)
        old->beginAppearanceTransition(false, snapshot != nullptr);
    if (controller) {
        if (visible)
            controller->beginAppearanceTransition(true, snapshot != nullptr);
        controller->show();
        // setParent() puts a new child on top of its siblings; lowering it keeps the root beneath
        // any presented screens.
        controller->lower();
    }
    if (old) {
        old->hide();
        if (visible)
            old->endAppearanceTransition();
        // Deferred deletion lets code of the old screen that asked for this replacement return
        // before its object goes.
        old->deleteLater();
    }
    if (controller && visible)
        controller->endAppearanceTransition();
    if (snapshot) {
        snapshot->show();
        snapshot->raise();
        // Window opacity works on top-level windows only, so a child label needs an effect to
        // fade. The effect belongs to the label and is deleted with it.
        auto* effect = new QGraphicsOpacityEffect(snapshot);
        effect->setOpacity(1.0);
        snapshot->setGraphicsEffect(effect);
        Animator::animate(effect, "opacity", 0.0, crossFadeMs, QEasingCurve::InOutQuad,
                          [snapshot] { snapshot->deleteLater(); });
    }
}

void AppWindow::presentModal(ViewController* presenter, ViewController* presented, bool animated,
                             const std::function<void()>& completion)
{
    Q_UNUSED(presenter);
    ViewController* below = topmost();
    // Dismissed, the screen gives the focus back to the control it was opened from.
    QWidget* focus = QApplication::focusWidget();
    if (below && focus && below->isAncestorOf(focus))
        m_returnFocus.insert(presented, focus);
    presented->setParent(this);
    presented->setGeometry(rect());
    presented->loadViewIfNeeded();
    m_presented << presented;
    const bool visible = isVisible();
    const bool slide = animated && visible && !Animator::instant();
    if (visible) {
        if (below)
            below->beginAppearanceTransition(false, slide);
        presented->beginAppearanceTransition(true, slide);
    }
    presented->show();
    presented->raise();
    // Alerts and sheets stay over every screen.
    if (ModalLayer* layer = ModalLayer::of(this); layer && layer->isVisible())
        layer->raise();
    else
        presented->setFocus();
    QPointer<ViewController> belowGuard = below;
    QPointer<ViewController> presentedGuard = presented;
    const auto finish = [belowGuard, presentedGuard, visible, completion] {
        if (visible) {
            if (belowGuard) {
                belowGuard->endAppearanceTransition();
                belowGuard->hide();
            }
            if (presentedGuard)
                presentedGuard->endAppearanceTransition();
        } else if (belowGuard) {
            belowGuard->hide();
        }
        if (completion)
            completion();
    };
    if (!slide) {
        finish();
        return;
    }
    presented->move(0, height());
    Animator::animate(presented, "pos", QPoint(0, 0), presentDurationMs, QEasingCurve::OutCubic,
                      finish);
}

void AppWindow::dismissModal(ViewController* presenter, ViewController* presented, bool animated,
                             const std::function<void()>& completion)
{
    Q_UNUSED(presenter);
    // Whatever the dismissed screen presented goes with it.
    const qsizetype index = m_presented.indexOf(presented);
    if (index < 0) {
        if (completion)
            completion();
        return;
    }
    QList<QPointer<ViewController>> gone = m_presented.mid(index);
    m_presented.remove(index, m_presented.size() - index);
    ViewController* below = topmost();
    const bool visible = isVisible();
    const bool slide = animated && visible && !Animator::instant();
    ViewController* leaving = gone.last();
    if (below) {
        below->show();
        below->setGeometry(rect());
    }
    if (visible) {
        if (leaving)
            leaving->beginAppearanceTransition(false, slide);
        if (below)
            below->beginAppearanceTransition(true, slide);
    }
    QPointer<ViewController> belowGuard = below;
    QPointer<QWidget> returnFocus = m_returnFocus.take(presented);
    for (const auto& controller : gone)
        m_returnFocus.remove(controller);
    const auto finish = [gone, belowGuard, visible, completion, returnFocus] {
        for (const auto& controller : gone) {
            if (!controller)
                continue;
            if (visible && controller == gone.last())
                controller->endAppearanceTransition();
            controller->hide();
            controller->deleteLater();
        }
        if (visible && belowGuard)
            belowGuard->endAppearanceTransition();
        if (returnFocus && belowGuard && belowGuard->isAncestorOf(returnFocus) &&
            returnFocus->isVisible())
            returnFocus->setFocus(Qt::OtherFocusReason);
        if (completion)
            completion();
    };
    if (!slide || !leaving) {
        finish();
        return;
    }
    leaving->raise();
    Animator::animate(leaving, "pos", QPoint(0, height()), presentDurationMs, QEasingCurve::InCubic,
                      finish);
}

// Escape counts when pressed alone or with the keypad flag. With another modifier, such as Shift,
// or when handleEscape() finds nothing to do, the key goes to the base class.
void AppWindow::keyPressEvent(QKeyEvent* event)
{
    // Reached only by an Escape that no focused control, popup or screen of its own took.
    if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier) &&
        handleEscape()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool AppWindow::handleEscape()
{
    // An alert or sheet over the window answers first: its cancel, and nothing of the page
    // it covers (no Cancel, no going back under the card). The card takes the Escape
    // itself when it has the focus; this is for an Escape that reaches the window.
    if (ModalLayer* layer = ModalLayer::of(this); layer && layer->isActive()) {
        if (ModalCard* card = layer->card(); card && !card->isDismissing())
            card->cancel();
        return true;
    }
    // The screen the user sees: down through the containers to the one on top.
    ViewController* screen = topmost();
    while (screen) {
        const QList<ViewController*> children = screen->appearanceChildren();
        if (children.isEmpty() || !children.first())
            break;
        screen = children.first();
    }
    if (!screen)
        return false;
    if (BarButtonItem* cancel = systemItem(screen, BarButtonItem::SystemItem::Cancel)) {
        cancel->trigger();
        return true;
    }
    NavigationController* navigation = screen->navigationController();
    if (navigation && navigation->viewControllers().size() > 1 &&
        !screen->navigationItem()->hidesBackButton()) {
        navigation->popViewController(true);
        return true;
    }
    if (screen->presentingViewController()) {
        if (BarButtonItem* done = systemItem(screen, BarButtonItem::SystemItem::Done))
            done->trigger();
        else
            screen->dismiss(true);
        return true;
    }
    return false;
}
