#pragma once

#include "Kit/Navigation/ViewController.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

// The application window: one root screen, with full-screen presentations stacked over it.
// Phone-shaped by default, resizable, usable with mouse, keyboard and touch.
class AppWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize defaultSize{390, 844};

    explicit AppWindow(QWidget* parent = nullptr);
    ~AppWindow() override;

    // The window the user is working in (the last one made key).
    static AppWindow* current();

    ViewController* rootViewController() const { return m_root; }
    // Replaces the root screen; with a duration, the old screen cross-fades into the new one.
    // The old root is deleted.
    void setRootViewController(ViewController* controller, int crossFadeMs = 0);
    void makeKeyAndVisible();

    // The screens presented over the root, bottom first.
    QList<ViewController*> presentedViewControllers() const;

    // Called by ViewController::present and dismiss.
    void presentModal(ViewController* presenter, ViewController* presented, bool animated,
                      const std::function<void()>& completion);
    void dismissModal(ViewController* presenter, ViewController* presented, bool animated,
                      const std::function<void()>& completion);

    // What Escape does when nothing focused took it, for every screen alike: the screen shown
    // on top gives its Cancel item; else a pushed screen goes back; else a presented screen
    // gives its Done item or is dismissed. Returns whether anything was done.
    bool handleEscape();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ViewController* topmost() const;
    // The palette of the application's appearance, again when it changes.
    void applyAppearance();

    QPointer<ViewController> m_root;
    QList<QPointer<ViewController>> m_presented;
    // The focused control under each presented screen.
    QHash<ViewController*, QPointer<QWidget>> m_returnFocus;
};
