/*
 * Turns gestures on a row's inner view into a press animation and a delayed report to the
 * delegate. The recognizers exist only while both an inner view and a delegate are set, and
 * setDelegate() is the one place that installs them; changing either side goes through it. A tap
 * plays the shrink and return in one go, while a long press splits them between its beginning and
 * its end.
 */
#include "Views/FQTableViewCell.h"

#include "Kit/Animation/LayerAnimation.h"
#include "Kit/Gestures/LongPressGestureRecognizer.h"
#include "Kit/Gestures/TapGestureRecognizer.h"
#include "Managers/RunAfter.h"

FQTableViewCell::FQTableViewCell(QWidget* parent)
    : TableViewCell(parent)
{
    setSelectionStyle(SelectionStyle::None);
}

void FQTableViewCell::setSubContentView(QWidget* view)
{
    // The old view may live on, so its recognizers are removed before the row lets go of it.
    if (m_subContentView)
        GestureRecognizer::removeAll(m_subContentView);
    m_subContentView = view;
    // Setting the same delegate again installs the gestures on the new view, so the view and the
    // delegate can be set in either order.
    setDelegate(m_delegate.get());
}

bool FQTableViewCell::hasDelegate() const
{
    return m_delegate.get() != nullptr;
}

void FQTableViewCell::setDelegate(FQTableViewCellDelegate* delegate)
{
    m_delegate = delegate;
    if (!m_subContentView)
        return;
    // Clears the earlier recognizers first; otherwise a second call would report each tap twice.
    GestureRecognizer::removeAll(m_subContentView);
    if (!delegate)
        return;
    auto* tap = new TapGestureRecognizer(m_subContentView);
    connect(tap, &GestureRecognizer::triggered, this, &FQTableViewCell::onTapGesture);
    auto* longPress = new LongPressGestureRecognizer(m_subContentView);
    // A touch held for 0.12 s counts as a press, the same time the shrinking takes.
    longPress->setMinimumPressDuration(animationsDuration);
    connect(longPress, &GestureRecognizer::triggered, this, &FQTableViewCell::onLongPressGesture);
}

void FQTableViewCell::playPress()
{
    LayerAnimation(m_subContentView)
        .step(animationsDuration, QEasingCurve(QEasingCurve::OutQuad))
        .scaleBy(-scale)
        .play();
}

void FQTableViewCell::playRelease()
{
    // The same amount as in playPress() with the opposite sign, so each press has to be followed
    // by exactly one release.
    LayerAnimation(m_subContentView)
        .step(animationsDuration, QEasingCurve(QEasingCurve::InOutQuad))
        .scaleBy(scale)
        .play();
}

void FQTableViewCell::activate()
{
    reportTapLater();
}

void FQTableViewCell::reportTapLater()
{
    // The delegate is looked up again when the delay ends, since it is held weakly and may be gone
    // by then.
    runAfter(tapReportDelay, this, [this]() {
        if (hasDelegate())
            m_delegate->tableViewCellDidTap(this);
    });
}

void FQTableViewCell::onTapGesture(GestureRecognizer* recognizer)
{
    if (recognizer->state() != GestureRecognizer::State::Ended || !m_subContentView)
        return;
    reportTapLater();
    // A quick shrink and return.
    LayerAnimation(m_subContentView)
        .step(animationsDuration, QEasingCurve(QEasingCurve::OutQuad))
        .scaleBy(-scale)
        .autoreverse()
        .play();
}

void FQTableViewCell::onLongPressGesture(GestureRecognizer* recognizer)
{
    if (!m_subContentView)
        return;
    switch (recognizer->state()) {
    case GestureRecognizer::State::Began:
        playPress();
        break;
    case GestureRecognizer::State::Changed:
        if (!m_subContentView->rect().contains(recognizer->location(m_subContentView).toPoint())) {
            // Off the view: give up the press without a report.
            recognizer->setEnabled(false);
            recognizer->setEnabled(true);
            // Played here because only the Ended case plays it otherwise, and the press is given
            // up without reaching that case.
            playRelease();
        }
        break;
    case GestureRecognizer::State::Ended:
        reportTapLater();
        playRelease();
        break;
    default:
        break;
    }
}
