/*
 * Shows one child screen at a time above a tab bar. Taps and calls from code both go through
 * setSelectedIndex, which loads the new screen and wraps the page change in the appearance calls.
 * The screen list and the bar's items are filled in the same order, so one index serves both.
 */
#include "Kit/Navigation/TabBarController.h"

#include "Kit/Navigation/TabBar.h"
#include "Kit/Navigation/TabBarItem.h"

#include <QStackedLayout>
#include <QVBoxLayout>

TabBarController::TabBarController(QWidget* parent)
    : ViewController(parent)
{
    m_content = new QWidget(this);
    // Becomes the layout of m_content; the static_casts of m_content->layout() elsewhere rely on
    // this type.
    new QStackedLayout(m_content);
    m_tabBar = new TabBar(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_content, 1);
    layout->addWidget(m_tabBar);
    connect(m_tabBar, &TabBar::itemTapped, this, [this](int index) {
        // Tapping the tab already selected changes nothing here, but the signal below is still
        // sent, so listeners can react to a repeated tap.
        setSelectedIndex(index);
        Q_EMIT didSelectViewController(selectedViewController());
    });
}

void TabBarController::viewDidLoad()
{
    if (ViewController* selected = selectedViewController())
        selected->loadViewIfNeeded();
}

QList<ViewController*> TabBarController::viewControllers() const
{
    QList<ViewController*> list;
    for (const auto& controller : m_controllers)
        list << controller.data();
    return list;
}

void TabBarController::setViewControllers(const QList<ViewController*>& controllers)
{
    auto* stack = static_cast<QStackedLayout*>(m_content->layout());
    for (const auto& old : m_controllers) {
        if (old && !controllers.contains(old.data())) {
            // This only takes the page out of the layout; the screen is not deleted.
            stack->removeWidget(old);
            old->setParentViewController(nullptr);
        }
    }
    m_controllers.clear();
    QList<TabBarItem*> items;
    for (ViewController* controller : controllers) {
        controller->setParentViewController(this);
        stack->addWidget(controller);
        m_controllers << controller;
        items << controller->tabBarItem();
    }
    m_tabBar->setItems(items);
    // Forces a real change: if 0 were still selected, setSelectedIndex(0) would return early and
    // the new first screen would be neither loaded nor shown.
    m_selected = -1;
    setSelectedIndex(controllers.isEmpty() ? -1 : 0);
}

ViewController* TabBarController::selectedViewController() const
{
    return m_selected >= 0 && m_selected < m_controllers.size()
               ? m_controllers.at(m_selected).data()
               : nullptr;
}

QList<ViewController*> TabBarController::appearanceChildren() const
{
    // Only the selected screen hears of this container appearing or disappearing; the other tabs
    // stay off screen throughout.
    if (ViewController* selected = selectedViewController())
        return {selected};
    return {};
}

void TabBarController::setSelectedIndex(int index)
{
    if (index == m_selected || index < -1 || index >= m_controllers.size())
        return;
    // Has to be read before m_selected changes, as both screens are looked up through it.
    ViewController* leaving = selectedViewController();
    m_selected = index;
    ViewController* arriving = selectedViewController();
    m_tabBar->setSelectedIndex(index);
    if (arriving)
        arriving->loadViewIfNeeded();
    beginChildAppearance(leaving, arriving, false);
    // The page is chosen by widget, so the order of pages in the layout doesn't matter. It changes
    // between the two appearance calls, so the "will" hooks run before the swap and the "did"
    // hooks after it.
    if (arriving)
        static_cast<QStackedLayout*>(m_content->layout())->setCurrentWidget(arriving);
    endChildAppearance(leaving, arriving);
}
