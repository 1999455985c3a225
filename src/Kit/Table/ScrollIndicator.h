#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;
class QPropertyAnimation;
class QScrollBar;

// The phone's scroll bar: a thin rounded thumb drawn over the right edge of a scroll area's
// content, taking no width from it. It shows while the content scrolls, stays a moment and
// fades (through the kit's Animator, so tests drive its time). Taps and drags pass through it
// to the content; the wheel, the keyboard and dragging the content scroll as before.
class ScrollIndicator : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)
public:
    static constexpr int thickness = 3;
    static constexpr int edgeInset = 3;
    static constexpr int minimumThumb = 36;
    // Shown in full this long after the last scroll, then fading for the rest of fadeMs.
    static constexpr int fadeMs = 1200;
    static constexpr qreal holdFraction = 0.6;

    // Replaces the area's vertical scroll bar by an indicator (the horizontal one goes too).
    // Returns the area's indicator; attaching twice gives the same one.
    static ScrollIndicator* attach(QAbstractScrollArea* area);
    static ScrollIndicator* of(const QAbstractScrollArea* area);

    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);
    // The thumb in the indicator's coordinates; empty when the content fits.
    QRectF thumbRect() const;
    // Shows the indicator now and starts the hold and fade again.
    void flash();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ScrollIndicator(QAbstractScrollArea* area);
    void place();
    bool scrollable() const;

    QPointer<QAbstractScrollArea> m_area;
    QPointer<QScrollBar> m_bar;
    QPointer<QPropertyAnimation> m_fade;
    qreal m_opacity = 0;
};
