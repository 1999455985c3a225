#pragma once

#include "Kit/Delegation/DelegatePointer.h"
#include "Kit/Table/TableViewCell.h"
#include "Views/FQTableViewCellDelegate.h"

#include <QPointer>

class GestureRecognizer;

// A row whose inner view (subContentView) shrinks slightly while pressed and reports taps
// to its delegate, 0.03 s after the tap or the end of the press. A press that slides off
// the inner view grows back and reports nothing. Without a delegate the row has no press
// effect at all. The table's own selection is not shown.
class FQTableViewCell : public TableViewCell
{
    Q_OBJECT

public:
    static constexpr double animationsDuration = 0.12;
    static constexpr qreal scale = 0.08;
    static constexpr double tapReportDelay = 0.03;

    explicit FQTableViewCell(QWidget* parent = nullptr);

    QWidget* subContentView() const { return m_subContentView; }
    // The outlet: subclasses bind it after loading their form.
    void setSubContentView(QWidget* view);

    FQTableViewCellDelegate* delegate() const { return m_delegate.get(); }
    // Reinstalls the gestures: a tap and a long press with a delegate, none without. Weak:
    // a destroyed delegate reads as none.
    void setDelegate(FQTableViewCellDelegate* delegate);

    // Reports a tap to the delegate, as tapping the row does.
    void activate() override;

private:
    void onTapGesture(GestureRecognizer* recognizer);
    void onLongPressGesture(GestureRecognizer* recognizer);
    void playPress();
    void playRelease();
    void reportTapLater();
    bool hasDelegate() const;

    QPointer<QWidget> m_subContentView;
    DelegatePointer<FQTableViewCellDelegate> m_delegate;
};
