#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class AppWindow;
class NavigationController;
class NavigationItem;
class TabBarController;
class TabBarItem;

// A screen. Its view is the widget itself; viewDidLoad runs once, the first time a
// container (or a test) needs the view. Containers report appearing and disappearing
// through the four appearance calls.
class ViewController : public QWidget
{
    Q_OBJECT
public:
    enum class ModalPresentationStyle
    {
        Automatic,
        FullScreen
    };

    explicit ViewController(QWidget* parent = nullptr);
    ~ViewController() override;

    void loadViewIfNeeded();
    bool isViewLoaded() const { return m_viewLoaded; }

    QString title() const;
    void setTitle(const QString& title);
    NavigationItem* navigationItem();
    TabBarItem* tabBarItem();
    QString restorationIdentifier() const { return m_restorationIdentifier; }
    void setRestorationIdentifier(const QString& identifier);
    QString storyboardIdentifier() const { return m_storyboardIdentifier; }
    void setStoryboardIdentifier(const QString& identifier) { m_storyboardIdentifier = identifier; }

    // Containment: the container holding this screen, if any.
    ViewController* parentViewController() const { return m_parent; }
    void setParentViewController(ViewController* parent);
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;
    AppWindow* appWindow() const;

    // Modal presentation over the whole window.
    ModalPresentationStyle modalPresentationStyle() const { return m_modalStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { m_modalStyle = style; }
    void present(ViewController* controller, bool animated,
                 const std::function<void()>& completion = {});
    // Dismisses what this screen presented, or else the presentation this screen is part of.
    void dismiss(bool animated, const std::function<void()>& completion = {});
    ViewController* presentedViewController() const { return m_presented; }
    ViewController* presentingViewController() const;

    bool isAppearing() const { return m_appeared; }

    // Appearance calls, made by containers and the window.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

protected:
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    // Containers forward appearance to the child on screen.
    virtual QList<ViewController*> appearanceChildren() const { return {}; }
    // For containers changing the child they show: `leaving` goes off screen and `arriving`
    // comes on as far as this container is on screen or on its way there, so a child changed
    // while the container's own transition runs (a code page pushed while its stack is still
    // being presented) ends where it would have with no race. endChildAppearance finishes
    // them; a child arriving during the container's transition finishes with the container.
    void beginChildAppearance(ViewController* leaving, ViewController* arriving, bool animated);
    void endChildAppearance(ViewController* leaving, ViewController* arriving);

private:
    friend class AppWindow;
    bool m_viewLoaded = false;
    bool m_appeared = false;
    bool m_transitionAppearing = false;
    bool m_inTransition = false;
    bool m_transitionAnimated = false;
    QString m_restorationIdentifier;
    QString m_storyboardIdentifier;
    NavigationItem* m_navigationItem = nullptr;
    TabBarItem* m_tabBarItem = nullptr;
    QPointer<ViewController> m_parent;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    ModalPresentationStyle m_modalStyle = ModalPresentationStyle::Automatic;
};
