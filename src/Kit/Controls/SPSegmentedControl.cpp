/*
 * Lays equal segments side by side and moves one indicator widget between them. Presses, arrow
 * keys, drags and swipes all end in setSelectedIndex(), which clamps the index, restyles the
 * segments and springs the indicator to its target; presses and keys also emit valueChanged, drags
 * and swipes do not. The indicator's geometry is shared state: layout, spring and drag write it,
 * and pan() reads it back to find the nearest segment. Segments must have their geometry before
 * the spring starts, since it aims at the selected one's frame.
 */
#include "Kit/Controls/SPSegmentedControl.h"

#include "Kit/Animation/SPAnimationSpring.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Gestures/PanGestureRecognizer.h"
#include "Kit/Gestures/SwipeGestureRecognizer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

SPSegmentedControl::SPSegmentedControl(QWidget* parent)
    : QWidget(parent)
    , m_indicatorView(new QWidget(this))
{
    Layer* layer = Layer::of(this);
    layer->setMasksToBounds(true);
    layer->setBorderColor(Qt::white);
    layer->setBorderWidth(2.0);
    m_indicatorView->setObjectName(QStringLiteral("indicatorView"));
    // The indicator stays empty until layoutSubviews() runs with at least one segment and gives it
    // a size.
    m_indicatorView->setGeometry(QRect());
    // Tab stops here; the arrows move the selection as a tap does.
    setFocusPolicy(Qt::StrongFocus);
    Layer::of(m_indicatorView)->setBackgroundColor(Qt::white);

    m_pan = new PanGestureRecognizer(this);
    // A drag starts only on the indicator: where the press landed, before the press
    // itself moved the indicator.
    m_pan->setShouldBegin([this](GestureRecognizer*) { return m_pressOnIndicator; });
    connect(m_pan, &GestureRecognizer::triggered, this, &SPSegmentedControl::pan);
    m_leftSwipe = new SwipeGestureRecognizer(m_indicatorView, SwipeGestureRecognizer::Left);
    connect(m_leftSwipe, &GestureRecognizer::triggered, this, &SPSegmentedControl::leftSwipe);
    m_rightSwipe = new SwipeGestureRecognizer(m_indicatorView, SwipeGestureRecognizer::Right);
    connect(m_rightSwipe, &GestureRecognizer::triggered, this, &SPSegmentedControl::rightSwipe);
}

void SPSegmentedControl::setRoundedFrame(bool rounded)
{
    m_roundedFrame = rounded;
    layoutSubviews();
}

void SPSegmentedControl::setRoundedRelativeFactor(qreal factor)
{
    m_roundedRelativeFactor = factor;
    layoutSubviews();
}

void SPSegmentedControl::addCell(SPSegmentedControlCell* cell)
{
    if (!cell)
        return;
    // The press has to reach the control, which finds the segment by its geometry in
    // mousePressEvent().
    cell->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cells.append(cell);
    cell->setParent(this);
    // Changing the parent hides a widget, so it must be shown again; raising it keeps it above the
    // indicator.
    cell->show();
    cell->raise();
    // A control already sized and on screen gets no resize for a new segment: without this
    // pass the segment keeps its default geometry and the indicator aims at it.
    layoutSubviews();
    // Each added segment replaces the current selection with the default one. With a default of 2,
    // adding three segments selects 0, then 1, then 2, as the clamp allows more each time.
    setSelectedIndex(m_defaultSelectedIndex);
}

void SPSegmentedControl::setSelectedIndex(int index)
{
    m_selectedIndex = index;
    selectionUpdate();
}

QRect SPSegmentedControl::segmentFrame(int index) const
{
    if (m_cells.isEmpty())
        return {};
    // Both edges are rounded, not the width, so neighbours meet without gaps and the last one ends
    // at the control's edge. A width of 100 with 3 segments gives edges 0, 33, 67 and 100, thus
    // widths 33, 34 and 33.
    const qreal w = qreal(width()) / m_cells.size();
    const int x = int(std::lround(w * index));
    return {x, 0, int(std::lround(w * (index + 1))) - x, height()};
}

qreal SPSegmentedControl::indicatorCentre() const
{
    // The conversion to QRectF keeps the half pixel: a frame at 0 with width 33 has its centre at
    // 16.5, where QRect would give 16.
    return QRectF(m_indicatorView->geometry()).center().x();
}

// Gives 0 when there are no segments, so the result is not proof that a segment exists.
int SPSegmentedControl::nearestIndex(qreal x) const
{
    int best = 0;
    qreal bestDistance = std::numeric_limits<qreal>::max();
    for (int i = 0; i < m_cells.size(); ++i) {
        const qreal distance = std::abs(x - QRectF(m_cells[i]->geometry()).center().x());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

void SPSegmentedControl::restyle(int selected)
{
    SPSegmentControlCellStyleDelegate* delegate = m_styleDelegate.get();
    if (!delegate)
        return;
    // Every segment is set to normal first, so the style delegate need not know which one was
    // selected before. The selected segment therefore gets both calls, in this order.
    for (int i = 0; i < m_cells.size(); ++i)
        delegate->normalState(m_cells[i], i);
    if (selected >= 0 && selected < m_cells.size())
        delegate->selectedState(m_cells[selected], selected);
}

void SPSegmentedControl::springIndicator()
{
    if (m_selectedIndex < 0 || m_selectedIndex >= m_cells.size())
        return;
    const QRect target = m_cells[m_selectedIndex]->geometry();
    QWidget* indicator = m_indicatorView;
    SPAnimationSpring::animate(
        0.35, 0, 1.0, 0.8, AnimationOptionCurveEaseOut,
        [indicator, target]() { ViewAnimation::setFrame(indicator, target); });
}

void SPSegmentedControl::selectionUpdate()
{
    // A control without segments has nothing to select or show.
    if (m_cells.isEmpty()) {
        m_selectedIndex = 0;
        return;
    }
    // std::clamp needs a lower bound no greater than the upper one, which is why the empty case
    // returns above. The clamp also lets drags and swipes ask for one step past either end: -1
    // becomes 0.
    m_selectedIndex = std::clamp(m_selectedIndex, 0, int(m_cells.size()) - 1);
    restyle(m_selectedIndex);
    springIndicator();
}

void SPSegmentedControl::layoutSubviews()
{
    if (m_roundedFrame) {
        // At the default factor of 0.5 a control of 200 by 40 gets a radius of 20, which makes its
        // short ends half circles.
        const qreal radius = std::min(width(), height()) * m_roundedRelativeFactor;
        Layer::of(this)->setCornerRadius(radius);
        Layer::of(m_indicatorView)->setCornerRadius(radius);
    }
    if (m_cells.isEmpty())
        return;
    for (int i = 0; i < m_cells.size(); ++i)
        m_cells[i]->setGeometry(segmentFrame(i));
    // Each layout starts the indicator again at the left edge with the first segment's size; the
    // spring below then takes it to the selected segment.
    ViewAnimation::setFrame(m_indicatorView, QRect(0, 0, segmentFrame(0).width(), height()));
    restyle(m_selectedIndex);
    springIndicator();
}

void SPSegmentedControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void SPSegmentedControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    const QPointF point = event->position();
    m_pressOnIndicator = QRectF(m_indicatorView->geometry()).contains(point);
    int hit = -1;
    for (int i = 0; i < m_cells.size(); ++i) {
        // QRectF counts its edges as inside, so a point exactly on a shared edge lies in two
        // segments. The loop runs on after a hit, and the right-hand one wins.
        if (QRectF(m_cells[i]->geometry()).contains(point))
            hit = i;
    }
    if (hit < 0)
        return;
    setSelectedIndex(hit);
    emit valueChanged();
}

void SPSegmentedControl::keyPressEvent(QKeyEvent* event)
{
    int step = 0;
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Up)
        step = layoutDirection() == Qt::RightToLeft && event->key() == Qt::Key_Left ? 1 : -1;
    else if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Down)
        step = layoutDirection() == Qt::RightToLeft && event->key() == Qt::Key_Right ? -1 : 1;
    const int next = m_selectedIndex + step;
    // At either end the key is passed on rather than consumed, so a parent widget can still make
    // use of it.
    if (step == 0 || next < 0 || next >= m_cells.size()) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    setSelectedIndex(next);
    emit valueChanged();
}

void SPSegmentedControl::pan(GestureRecognizer* recognizer)
{
    auto* panRecognizer = static_cast<PanGestureRecognizer*>(recognizer);
    switch (recognizer->state()) {
    case GestureRecognizer::State::Began:
        // The translation is applied to this starting frame at every change, so rounding does not
        // add up over a long drag.
        m_initialIndicatorFrame = m_indicatorView->geometry();
        m_oldNearestIndex = nearestIndex(indicatorCentre());
        break;
    case GestureRecognizer::State::Changed: {
        if (!m_initialIndicatorFrame)
            break;
        const qreal tx = panRecognizer->translation(this).x();
        QRect frame = *m_initialIndicatorFrame;
        frame.moveLeft(m_initialIndicatorFrame->x() + int(std::lround(tx)));
        // Keeps the indicator inside the control: with a width of 300 and an indicator of 100, a
        // drag to 250 stops at 200.
        if (frame.x() < 0)
            frame.moveLeft(0);
        if (frame.x() + frame.width() > width())
            frame.moveLeft(width() - frame.width());
        ViewAnimation::setFrame(m_indicatorView, frame);
        if (m_updateToNearestWhenDrag) {
            // The centre is read after the indicator has moved. Segments are restyled just when
            // the nearest one changes, not at every mouse move, and m_selectedIndex keeps its old
            // value until the drag ends.
            const int nearest = nearestIndex(indicatorCentre());
            if ((!m_oldNearestIndex || *m_oldNearestIndex != nearest) && m_styleDelegate) {
                m_oldNearestIndex = nearest;
                restyle(nearest);
            }
        }
        if (SPSegmentControlDelegate* delegate = m_delegate.get())
            delegate->indicatorViewRelativPosition(m_indicatorView->x(), this);
        break;
    }
    // A cancelled or failed drag settles like a finished one, so the indicator is not left between
    // two segments.
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled:
    case GestureRecognizer::State::Failed: {
        if (m_cells.isEmpty())
            break;
        const qreal tx = panRecognizer->translation(this).x();
        // A short but deliberate drag moves on by one segment. With 3 segments in 300 pixels the
        // threshold is 8: from segment 1, a drag of 20 to the right is still nearest to 1 and
        // selects 2, while a drag of 5 springs back to 1. A drag of 70 is already nearest to 2, so
        // that one is taken as it is.
        const qreal threshold = (qreal(width()) / m_cells.size()) * 0.08;
        const int nearest = nearestIndex(indicatorCentre());
        if (std::abs(tx) > threshold && m_selectedIndex == nearest)
            setSelectedIndex(tx > 0 ? m_selectedIndex + 1 : m_selectedIndex - 1);
        else
            setSelectedIndex(nearest);
        break;
    }
    default:
        break;
    }
}

void SPSegmentedControl::leftSwipe(GestureRecognizer* recognizer)
{
    // The selection moves once, when the swipe has ended; on the first segment the clamp keeps it
    // at 0.
    if (recognizer->state() == GestureRecognizer::State::Ended)
        setSelectedIndex(m_selectedIndex - 1);
}

void SPSegmentedControl::rightSwipe(GestureRecognizer* recognizer)
{
    if (recognizer->state() == GestureRecognizer::State::Ended)
        setSelectedIndex(m_selectedIndex + 1);
}
