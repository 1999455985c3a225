#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QMouseEvent;
class QWidget;

// A finger needs a target at least 44 px high and wide. Controls drawn smaller (a switch in a
// row, a button in a bar, the clear button of a text field) keep their drawing, and taps
// that land around them, within the 44 px square centred on them, reach them all the same,
// unless another control is hit there. Installed once, by the first window.
class TouchTargets : public QObject
{
    Q_OBJECT
public:
    static constexpr int minimumSide = 44;

    static void install();
    // Where `control` takes taps, in its window's coordinates: its rectangle grown to the
    // minimum side (within the window).
    static QRect area(const QWidget* control);
    // The control whose area holds `windowPoint` of `window`, when no control lies under it.
    static QWidget* controlAround(QWidget* window, const QPoint& windowPoint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    bool forward(QWidget* target, QMouseEvent* event);

    QPointer<QWidget> m_grabbed;
};
