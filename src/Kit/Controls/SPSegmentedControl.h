#pragma once

#include "Kit/Controls/SPSegmentedControlCell.h"
#include "Kit/Controls/SPSegmentedControlDelegates.h"
#include "Kit/Delegation/DelegatePointer.h"

#include <QList>
#include <QWidget>
#include <optional>

class GestureRecognizer;
class PanGestureRecognizer;
class SwipeGestureRecognizer;

// A row of equal-width segments with a sliding indicator behind them. The user selects a
// segment by tapping it (which emits valueChanged), by dragging the indicator and letting
// go, or by swiping on the indicator; every selection restyles the segments through the
// style delegate and springs the indicator into place. All geometry follows the
// control's current size.
class SPSegmentedControl : public QWidget
{
    Q_OBJECT

public:
    explicit SPSegmentedControl(QWidget* parent = nullptr);

    QWidget* indicatorView() const { return m_indicatorView; }
    const QList<SPSegmentedControlCell*>& cells() const { return m_cells; }

    // Weak: both read null once their delegate is destroyed.
    SPSegmentControlCellStyleDelegate* styleDelegate() const { return m_styleDelegate.get(); }
    void setStyleDelegate(SPSegmentControlCellStyleDelegate* delegate)
    {
        m_styleDelegate = delegate;
    }
    SPSegmentControlDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(SPSegmentControlDelegate* delegate) { m_delegate = delegate; }

    int defaultSelectedIndex() const { return m_defaultSelectedIndex; }
    void setDefaultSelectedIndex(int index) { m_defaultSelectedIndex = index; }
    bool isUpdateToNearestIndexWhenDrag() const { return m_updateToNearestWhenDrag; }
    void setUpdateToNearestIndexWhenDrag(bool update) { m_updateToNearestWhenDrag = update; }
    bool isRoundedFrame() const { return m_roundedFrame; }
    void setRoundedFrame(bool rounded);
    qreal roundedRelativeFactor() const { return m_roundedRelativeFactor; }
    void setRoundedRelativeFactor(qreal factor);

    int selectedIndex() const { return m_selectedIndex; }
    // Selects programmatically: clamps, restyles, springs the indicator; no valueChanged.
    void setSelectedIndex(int index);

    // Appends a segment, lays the segments out afresh and selects defaultSelectedIndex.
    void addCell(SPSegmentedControlCell* cell);

    PanGestureRecognizer* panGestureRecognizer() const { return m_pan; }
    SwipeGestureRecognizer* leftSwipeGestureRecognizer() const { return m_leftSwipe; }
    SwipeGestureRecognizer* rightSwipeGestureRecognizer() const { return m_rightSwipe; }
    std::optional<QRect> initialIndicatorViewFrame() const { return m_initialIndicatorFrame; }

    // Index of the segment whose centre is nearest to `x` (ties: the lower index).
    int nearestIndex(qreal x) const;
    // Lays out segments and indicator; runs at every resize and every added segment.
    void layoutSubviews();

signals:
    // A tap selected a segment (also the one already selected).
    void valueChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void selectionUpdate();
    void restyle(int selected);
    void springIndicator();
    QRect segmentFrame(int index) const;
    qreal indicatorCentre() const;
    void pan(GestureRecognizer* recognizer);
    void leftSwipe(GestureRecognizer* recognizer);
    void rightSwipe(GestureRecognizer* recognizer);

    QWidget* m_indicatorView;
    QList<SPSegmentedControlCell*> m_cells;
    DelegatePointer<SPSegmentControlCellStyleDelegate> m_styleDelegate;
    DelegatePointer<SPSegmentControlDelegate> m_delegate;
    int m_defaultSelectedIndex = 0;
    bool m_updateToNearestWhenDrag = true;
    int m_selectedIndex = 0;
    bool m_roundedFrame = true;
    qreal m_roundedRelativeFactor = 0.5;
    PanGestureRecognizer* m_pan = nullptr;
    SwipeGestureRecognizer* m_leftSwipe = nullptr;
    SwipeGestureRecognizer* m_rightSwipe = nullptr;
    std::optional<QRect> m_initialIndicatorFrame;
    std::optional<int> m_oldNearestIndex;
    bool m_pressOnIndicator = false;
};
