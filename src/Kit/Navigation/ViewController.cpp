/*
 * Carries a screen through loading, appearing, containment and modal presentation. An appearance
 * change has two halves: begin runs the "will" hook and end the "did" hook, each on the container
 * first and then on its appearanceChildren. Containers are found through m_parent, which is set
 * separately from the QWidget parent. A presentation is a pair of links, m_presented on one screen
 * and m_presenting on the other, set and cleared together.
 */
#include "Kit/Navigation/ViewController.h"

#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/NavigationController.h"
#include "Kit/Navigation/NavigationItem.h"
#include "Kit/Navigation/TabBarController.h"
#include "Kit/Navigation/TabBarItem.h"

ViewController::ViewController(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(false);
}

ViewController::~ViewController() = default;

void ViewController::loadViewIfNeeded()
{
    if (m_viewLoaded)
        return;
    // Set before the hook, so a call made from inside viewDidLoad doesn't run it again.
    m_viewLoaded = true;
    viewDidLoad();
}

QString ViewController::title() const
{
    return m_navigationItem ? m_navigationItem->title() : windowTitle();
}

void ViewController::setTitle(const QString& title)
{
    setWindowTitle(title);
    navigationItem()->setTitle(title);
    // Fills only an empty tab title, so a screen can have a short tab title and a longer one in
    // its navigation bar.
    if (m_tabBarItem && m_tabBarItem->title().isEmpty())
        m_tabBarItem->setTitle(title);
}

NavigationItem* ViewController::navigationItem()
{
    if (!m_navigationItem) {
        m_navigationItem = new NavigationItem(this);
        // Takes over a title given earlier through setWindowTitle, since title() reads only the
        // navigation item once there is one.
        m_navigationItem->setTitle(windowTitle());
    }
    return m_navigationItem;
}

TabBarItem* ViewController::tabBarItem()
{
    if (!m_tabBarItem)
        m_tabBarItem = new TabBarItem(this);
    return m_tabBarItem;
}

void ViewController::setRestorationIdentifier(const QString& identifier)
{
    m_restorationIdentifier = identifier;
}

void ViewController::setParentViewController(ViewController* parent)
{
    m_parent = parent;
}

NavigationController* ViewController::navigationController() const
{
    // The search starts at the parent, so a navigation controller asking gets the one around it,
    // not itself; the nearest one wins.
    for (ViewController* p = m_parent; p; p = p->m_parent) {
        if (auto* navigation = qobject_cast<NavigationController*>(p))
            return navigation;
    }
    return nullptr;
}

TabBarController* ViewController::tabBarController() const
{
    for (ViewController* p = m_parent; p; p = p->m_parent) {
        if (auto* tabs = qobject_cast<TabBarController*>(p))
            return tabs;
    }
    return nullptr;
}

AppWindow* ViewController::appWindow() const
{
    return qobject_cast<AppWindow*>(window());
}

ViewController* ViewController::presentingViewController() const
{
    // Starts at this screen and climbs, so a page inside a presented container finds the presenter
    // through that container.
    for (const ViewController* c = this; c; c = c->m_parent) {
        if (c->m_presenting)
            return c->m_presenting;
    }
    return nullptr;
}

void ViewController::present(ViewController* controller, bool animated,
                             const std::function<void()>& completion)
{
    // A refused call returns without running the completion.
    AppWindow* window = appWindow();
    if (!controller || !window || m_presented) {
        // Nothing to present over, or a presentation is already showing: like the platform,
        // refuse rather than stack two presentations on one screen.
        return;
    }
    m_presented = controller;
    controller->m_presenting = this;
    window->presentModal(this, controller, animated, completion);
}

void ViewController::dismiss(bool animated, const std::function<void()>& completion)
{
    ViewController* presented = m_presented;
    if (!presented) {
        // Asked of a presented screen (or one inside it): dismiss that presentation.
        for (ViewController* c = this; c; c = c->m_parent) {
            if (c->m_presenting) {
                // The presenter has m_presented set, so this second call takes the path below and
                // closes the presentation.
                c->m_presenting->dismiss(animated, completion);
                return;
            }
        }
        // With nothing to dismiss the completion still runs, so a caller can continue from it
        // either way.
        if (completion)
            completion();
        return;
    }
    AppWindow* window = appWindow();
    // Both links are cleared before the window is asked to close the screen, so code run from
    // there already sees this screen as free to present again.
    m_presented = nullptr;
    presented->m_presenting = nullptr;
    if (window)
        window->dismissModal(this, presented, animated, completion);
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    // A repeated call in the same direction is ignored, but a reversal goes through: if a screen
    // is told to disappear while still appearing, it gets viewWillAppear, viewWillDisappear and
    // then just viewDidDisappear.
    if (m_inTransition && m_transitionAppearing == appearing)
        return;
    if (!m_inTransition && m_appeared == appearing)
        return;
    // Ensures that viewDidLoad has run before the first viewWillAppear.
    loadViewIfNeeded();
    m_inTransition = true;
    m_transitionAppearing = appearing;
    m_transitionAnimated = animated;
    if (appearing)
        viewWillAppear(animated);
    else
        viewWillDisappear(animated);
    for (ViewController* child : appearanceChildren())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    // Makes an unmatched end harmless, which endChildAppearance relies on when the matching begin
    // was skipped.
    if (!m_inTransition)
        return;
    m_inTransition = false;
    // Updated before the hooks, so isAppearing() already gives the new state inside them.
    m_appeared = m_transitionAppearing;
    if (m_appeared)
        viewDidAppear(m_transitionAnimated);
    else
        viewDidDisappear(m_transitionAnimated);
    for (ViewController* child : appearanceChildren())
        child->endAppearanceTransition();
}

void ViewController::beginChildAppearance(ViewController* leaving, ViewController* arriving,
                                          bool animated)
{
    if (leaving == arriving)
        return;
    // Where this container is heading: on screen while it appears or has appeared.
    const bool heading = m_inTransition ? m_transitionAppearing : m_appeared;
    if (leaving)
        leaving->beginAppearanceTransition(false, animated);
    // While the container is off screen the arriving child hears nothing; it gets its calls
    // through appearanceChildren when the container appears.
    if (arriving && heading)
        arriving->beginAppearanceTransition(true, animated);
}

void ViewController::endChildAppearance(ViewController* leaving, ViewController* arriving)
{
    if (leaving == arriving)
        return;
    // Ended at once even during the container's own transition: the leaving child is no longer
    // among appearanceChildren, so the container's end wouldn't reach it.
    if (leaving)
        leaving->endAppearanceTransition();
    if (arriving && !m_inTransition)
        arriving->endAppearanceTransition();
}
