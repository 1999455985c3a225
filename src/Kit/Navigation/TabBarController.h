/*
 * Declares a container that owns the selection, while its tab bar only reports taps and mirrors
 * the index.
 */
#pragma once

#include "Kit/Navigation/ViewController.h"

#include <QList>
#include <QPointer>

class TabBar;

// Screens side by side, one shown at a time, chosen with the tab bar.
class TabBarController : public ViewController
{
    Q_OBJECT
public:
    explicit TabBarController(QWidget* parent = nullptr);

    TabBar* tabBar() const { return m_tabBar; }
    QList<ViewController*> viewControllers() const;
    void setViewControllers(const QList<ViewController*>& controllers);
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    ViewController* selectedViewController() const;

Q_SIGNALS:
    void didSelectViewController(ViewController* controller);

protected:
    QList<ViewController*> appearanceChildren() const override;
    void viewDidLoad() override;

private:
    TabBar* m_tabBar = nullptr;
    QWidget* m_content = nullptr;
    // A screen deleted elsewhere leaves a null entry, so later indexes still match their tabs.
    QList<QPointer<ViewController>> m_controllers;
    // -1 while nothing is selected; change it through setSelectedIndex to keep the bar and the
    // page in step.
    int m_selected = -1;
};
