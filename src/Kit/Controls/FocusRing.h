#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

// The ring around the control that has the keyboard's focus, for every control of one window
// alike, in both appearances: drawn over the window while the keyboard is in use (Tab, the
// arrows), gone at the next tap or click. A widget that marks its focus itself (a list marks
// its row) says so with the property kitDrawsOwnFocus.
class FocusRing : public QWidget
{
    Q_OBJECT
public:
    explicit FocusRing(QWidget* window);

    // The control the ring is around, if it is shown.
    QWidget* target() const { return isVisible() ? m_target.data() : nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void onFocusChanged(QWidget* old, QWidget* now);
    void follow();

    QPointer<QWidget> m_target;
    bool m_keyboard = false;
    // Screens slide and scroll under the ring: it follows its control while shown.
    QTimer m_follow;
};
