#pragma once

#include "Kit/Navigation/ViewController.h"

#include <QHash>
#include <QList>
#include <QPointer>

class NavigationBar;

// A stack of screens under a navigation bar; pushing slides the new screen in from the right.
class NavigationController : public ViewController
{
    Q_OBJECT
public:
    explicit NavigationController(ViewController* root = nullptr, QWidget* parent = nullptr);

    NavigationBar* navigationBar() const { return m_bar; }
    QList<ViewController*> viewControllers() const;
    void setViewControllers(const QList<ViewController*>& controllers);
    ViewController* topViewController() const;

    void pushViewController(ViewController* controller, bool animated);
    // The popped screen is deleted once it is off screen; returns whether one was popped.
    bool popViewController(bool animated);
    void popToRootViewController(bool animated);

    bool isNavigationBarHidden() const;
    void setNavigationBarHidden(bool hidden);

Q_SIGNALS:
    void didShowViewController(ViewController* controller);

protected:
    void viewDidLoad() override;
    QList<ViewController*> appearanceChildren() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showTop(ViewController* leaving, bool animated, bool forward,
                 const QList<ViewController*>& removed);
    void updateBar();
    QRect contentRect() const;

    NavigationBar* m_bar = nullptr;
    QWidget* m_content = nullptr;
    QList<QPointer<ViewController>> m_stack;
    // The focused control of each screen a page was pushed over.
    QHash<ViewController*, QPointer<QWidget>> m_returnFocus;
    bool m_transitioning = false;
};
