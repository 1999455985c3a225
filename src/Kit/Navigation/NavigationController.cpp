/*
 * Keeps a stack of screens and shows the last of them under the bar. A change of the stack takes
 * one path: the method notes the leaving screen, edits m_stack, then calls showTop, which updates
 * the bar, slides or swaps the screens and finishes up. Removed screens are deleted only in that
 * finishing step, after the slide. m_transitioning is set while a slide runs and keeps resizeEvent
 * from disturbing it.
 */
#include "Kit/Navigation/NavigationController.h"

#include "Kit/Animation/Animator.h"
#include "Kit/Navigation/NavigationBar.h"
#include "Kit/Navigation/NavigationItem.h"

#include <QApplication>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
constexpr int pushDurationMs = 350;
}

NavigationController::NavigationController(ViewController* root, QWidget* parent)
    : ViewController(parent)
{
    m_bar = new NavigationBar(this);
    m_content = new QWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_content, 1);
    connect(m_bar, &NavigationBar::backRequested, this, [this] { popViewController(true); });
    if (root)
        setViewControllers({root});
}

void NavigationController::viewDidLoad()
{
    for (ViewController* controller : viewControllers())
        controller->loadViewIfNeeded();
}

// Null entries are skipped, so callers can use each screen in the result unchecked.
QList<ViewController*> NavigationController::viewControllers() const
{
    QList<ViewController*> list;
    for (const auto& controller : m_stack) {
        if (controller)
            list << controller.data();
    }
    return list;
}

ViewController* NavigationController::topViewController() const
{
    const auto list = viewControllers();
    return list.isEmpty() ? nullptr : list.last();
}

QList<ViewController*> NavigationController::appearanceChildren() const
{
    if (ViewController* top = topViewController())
        return {top};
    return {};
}

QRect NavigationController::contentRect() const
{
    return QRect(QPoint(0, 0), m_content->size());
}

void NavigationController::resizeEvent(QResizeEvent* event)
{
    ViewController::resizeEvent(event);
    // During a slide a new geometry would snap the moving screen to the origin. The size missed
    // here is made up later: finish fits the arriving screen, and showTop fits any other when it
    // comes to the top.
    if (!m_transitioning) {
        for (ViewController* controller : viewControllers())
            controller->setGeometry(contentRect());
    }
}

void NavigationController::setViewControllers(const QList<ViewController*>& controllers)
{
    ViewController* leaving = topViewController();
    QList<ViewController*> removed;
    for (ViewController* old : viewControllers()) {
        if (!controllers.contains(old))
            removed << old;
    }
    m_stack.clear();
    for (ViewController* controller : controllers) {
        controller->setParent(m_content);
        controller->setParentViewController(this);
        controller->hide();
        m_stack << controller;
    }
    // If the same screen stays on top, nothing leaves, hence the null. An old top that is kept
    // further down is hidden by finish but not deleted, since it is not in removed.
    showTop(leaving == topViewController() ? nullptr : leaving, false, true, removed);
}

void NavigationController::pushViewController(ViewController* controller, bool animated)
{
    if (!controller || m_stack.contains(controller))
        return;
    ViewController* leaving = topViewController();
    // Going back gives the focus to the control the page was opened from.
    QWidget* focus = QApplication::focusWidget();
    // Stored under the covered screen, not the new one, because showTop looks it up by the screen
    // that comes back.
    if (leaving && focus && leaving->isAncestorOf(focus))
        m_returnFocus.insert(leaving, focus);
    controller->setParent(m_content);
    controller->setParentViewController(this);
    controller->hide();
    m_stack << controller;
    showTop(leaving, animated, true, {});
}

bool NavigationController::popViewController(bool animated)
{
    // The last screen is not popped; false tells the caller that nothing happened.
    if (m_stack.size() <= 1)
        return false;
    ViewController* leaving = topViewController();
    m_stack.removeLast();
    showTop(leaving, animated, false, {leaving});
    return true;
}

void NavigationController::popToRootViewController(bool animated)
{
    if (m_stack.size() <= 1)
        return;
    ViewController* leaving = topViewController();
    QList<ViewController*> removed;
    // With A, B and C stacked, removed becomes C, B. Only C slides out, uncovering A; B is not
    // moved and is deleted together with C in finish.
    while (m_stack.size() > 1) {
        if (m_stack.last())
            removed << m_stack.last().data();
        m_stack.removeLast();
    }
    showTop(leaving, animated, false, removed);
}

bool NavigationController::isNavigationBarHidden() const
{
    return m_bar->isHidden();
}

void NavigationController::setNavigationBarHidden(bool hidden)
{
    m_bar->setVisible(!hidden);
}

void NavigationController::updateBar()
{
    const auto list = viewControllers();
    if (list.isEmpty()) {
        m_bar->setItem(nullptr, QString());
        return;
    }
    QString backTitle;
    if (list.size() > 1) {
        backTitle = list.at(list.size() - 2)->navigationItem()->title();
        // The bar takes a null title to mean no back button, so a missing title is passed on as
        // empty, which keeps the button.
        if (backTitle.isNull())
            backTitle = QLatin1String("");
    }
    m_bar->setItem(list.last()->navigationItem(), backTitle);
}

void NavigationController::showTop(ViewController* leaving, bool animated, bool forward,
                                   const QList<ViewController*>& removed)
{
    ViewController* arriving = topViewController();
    updateBar();
    if (arriving) {
        arriving->loadViewIfNeeded();
        arriving->setGeometry(contentRect());
    }
    beginChildAppearance(leaving, arriving, animated);
    // Without a slide this runs before showTop returns, so didShowViewController is emitted inside
    // the push or pop call; with one it runs when the slide ends.
    const auto finish = [this, leaving, arriving, removed, forward] {
        m_transitioning = false;
        if (leaving && leaving != arriving) {
            leaving->hide();
            leaving->move(0, 0);
        }
        if (arriving) {
            arriving->move(0, 0);
            arriving->setGeometry(contentRect());
        }
        endChildAppearance(leaving, arriving);
        for (ViewController* gone : removed) {
            if (gone && gone != arriving) {
                gone->setParentViewController(nullptr);
                gone->deleteLater();
            }
        }
        if (arriving && !forward) {
            // Focus returns only on the way back, and only to a control still visible inside the
            // arriving screen.
            QWidget* focus = m_returnFocus.take(arriving);
            if (focus && focus->isVisible() && arriving->isAncestorOf(focus))
                focus->setFocus(Qt::OtherFocusReason);
        }
        for (ViewController* gone : removed)
            m_returnFocus.remove(gone);
        if (arriving)
            Q_EMIT didShowViewController(arriving);
    };
    if (!arriving) {
        finish();
        return;
    }
    arriving->show();
    arriving->raise();
    const int width = m_content->width();
    if (!animated || !leaving || leaving == arriving || Animator::instant()) {
        finish();
        return;
    }
    // Push: the new screen slides in from the right over the old one. Pop: the old screen
    // slides out to the right, uncovering the one below.
    m_transitioning = true;
    if (forward) {
        arriving->move(width, 0);
        Animator::animate(arriving, "pos", QPoint(0, 0), pushDurationMs, QEasingCurve::OutCubic,
                          finish);
    } else {
        // The arriving screen was just raised, so the leaving one must go back on top, or it would
        // slide away hidden beneath it.
        leaving->raise();
        Animator::animate(leaving, "pos", QPoint(width, 0), pushDurationMs, QEasingCurve::OutCubic,
                          finish);
    }
}
