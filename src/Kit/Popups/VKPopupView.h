#pragma once

#include "Kit/Controls/Label.h"
#include "Kit/Delegation/DelegatePointer.h"
#include "Kit/Drawing/BlurView.h"
#include "Kit/Popups/VKPopupViewDelegate.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <optional>

class GestureRecognizer;

// Presents a view as a popup over the whole screen (the topmost screen's view): a blur
// fades in over everything, the view springs from a starting rectangle to a 300 x 300
// square in the middle, and an optional title fades in above it. A tap on the blur
// closes the popup with the reverse movement. The view stays its caller's: once hidden it
// is handed back hidden and without a parent, and the caller may show it again or delete it.
class VKPopupView : public QObject
{
    Q_OBJECT

public:
    static constexpr int titlePixelSize = 27;

    explicit VKPopupView(QObject* parent = nullptr);
    ~VKPopupView() override;

    // Weak: reads null once the delegate is destroyed.
    VKPopupViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VKPopupViewDelegate* delegate) { m_delegate = delegate; }

    // Raw blur style: 0 extra light, 1 light (default), 2 dark.
    int blurStyle() const { return m_blurStyle; }
    void setBlurStyle(int style) { m_blurStyle = style; }
    std::optional<QString> title() const { return m_title; }
    void setTitle(const std::optional<QString>& title) { m_title = title; }
    // Seconds of the show and hide springs.
    double animationSpeed() const { return m_animationSpeed; }
    void setAnimationSpeed(double seconds) { m_animationSpeed = seconds; }

    // Where the content ends up: a 300 x 300 square centred on the screen, computed from
    // the screen's size the first time it is asked for and kept from then on.
    QRect finalRect();

    // Shows `content` over the topmost screen, springing from `from` (in that screen's
    // coordinates). Nothing happens without a topmost screen.
    void show(QWidget* content, const QRect& from);
    bool isShown() const { return !m_backgroundView.isNull(); }
    // Closes the popup as a tap on its blur does (the keyboard's way out); asked while it
    // still springs in, it closes once at rest. Nothing happens while it is closing.
    void hide();

    BlurView* backgroundView() const { return m_backgroundView; }
    Label* labelTitle() const { return m_labelTitle; }
    QWidget* contentView() const { return m_contentView; }
    std::optional<QRect> initialRect() const { return m_initialRect; }

    // The screen the popup shows over; by default topViewController(). Tests and the
    // gallery may show popups over any widget.
    static void setHostOverride(QWidget* host);
    // The screen a popup shown now would cover.
    static QWidget* host();

private:
    void onBackgroundTap(GestureRecognizer* recognizer);
    static void handBack(QWidget* content);
    void hostResized();
    bool eventFilter(QObject* watched, QEvent* event) override;

    DelegatePointer<VKPopupViewDelegate> m_delegate;
    int m_blurStyle = 1;
    std::optional<QString> m_title;
    double m_animationSpeed = 0.4;
    std::optional<QRect> m_finalRect;
    std::optional<QRect> m_initialRect;
    QPointer<QWidget> m_host;
    QPointer<BlurView> m_backgroundView;
    QPointer<Label> m_labelTitle;
    QPointer<QWidget> m_contentView;
    GestureRecognizer* m_tap = nullptr;
    bool m_animating = false;
    bool m_closing = false;
    bool m_hideWhenShown = false;
};
