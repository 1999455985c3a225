/*
 * Turns a widget's mouse events into gesture states and settles which of several recognisers may
 * report a press. eventFilter() records position and time, then calls pressed(), moved() or
 * released(), and subclasses report through transition(). Starting a gesture there needs a claim
 * in the shared GestureArena, which remembers the first winner until a new press arrives. The
 * filter returns false, so the events still reach the view.
 */
#include "Kit/Gestures/GestureRecognizer.h"

#include <QEvent>
#include <QMouseEvent>
#include <cmath>

// Which recogniser owns the current press sequence. A sequence is identified by its press
// event, which every recogniser along the propagation path sees.
struct GestureArena
{
    quint64 sequence = 0;
    quint64 pressTimestamp = 0;
    QPointF pressGlobal;
    QPointer<GestureRecognizer> winner;

    static GestureArena& shared()
    {
        static GestureArena arena;
        return arena;
    }

    quint64 sequenceFor(const QMouseEvent* press)
    {
        // A press passed up from child to parent keeps its timestamp and global position, so
        // recognisers on both get the same number. A difference in either starts a new sequence
        // without a winner.
        if (sequence == 0 || press->timestamp() != pressTimestamp ||
            press->globalPosition() != pressGlobal) {
            ++sequence;
            pressTimestamp = press->timestamp();
            pressGlobal = press->globalPosition();
            winner = nullptr;
        }
        return sequence;
    }

    bool claim(GestureRecognizer* recognizer)
    {
        // A recogniser whose press is not the latest one does not compete and cannot become the
        // winner.
        if (recognizer->m_sequence != sequence)
            return true;
        // It is enough that one of the two allows company; the first winner then stays in place.
        if (winner && winner != recognizer && !recognizer->recognizesSimultaneously() &&
            !winner->recognizesSimultaneously())
            return false;
        if (!winner)
            winner = recognizer;
        return true;
    }
};

GestureRecognizer::GestureRecognizer(QWidget* view)
    : QObject(view)
    , m_view(view)
{
    if (view)
        view->installEventFilter(this);
}

void GestureRecognizer::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    if (!enabled && m_tracking)
        interrupted();
    if (!enabled)
        endSequence();
}

QPointF GestureRecognizer::location(const QWidget* in) const
{
    const QWidget* target = in ? in : m_view.data();
    if (!target)
        return m_currentGlobal;
    return target->mapFromGlobal(m_currentGlobal);
}

void GestureRecognizer::setShouldBegin(std::function<bool(GestureRecognizer*)> shouldBegin)
{
    m_shouldBegin = std::move(shouldBegin);
}

QList<GestureRecognizer*> GestureRecognizer::recognizers(const QWidget* view)
{
    if (!view)
        return {};
    return view->findChildren<GestureRecognizer*>(Qt::FindDirectChildrenOnly);
}

void GestureRecognizer::removeAll(QWidget* view)
{
    for (GestureRecognizer* recognizer : recognizers(view)) {
        view->removeEventFilter(recognizer);
        // Without a parent it no longer shows up in recognizers() while it waits for deletion.
        recognizer->setParent(nullptr);
        // Deleted later: the removal may happen inside one of its own reports.
        recognizer->m_view = nullptr;
        recognizer->m_tracking = false;
        recognizer->deleteLater();
    }
}

qreal GestureRecognizer::distanceMoved() const
{
    const QPointF d = m_currentGlobal - m_startGlobal;
    // The straight distance from the press, not the length of the path: 3 across and 4 down give
    // 5.
    return std::hypot(d.x(), d.y());
}

void GestureRecognizer::interrupted()
{
    if (m_state == State::Began || m_state == State::Changed)
        transition(State::Cancelled);
    else if (m_state == State::Possible)
        transition(State::Failed);
}

bool GestureRecognizer::transition(State next)
{
    // A discrete gesture goes straight from Possible to Ended and so claims here; a continuous one
    // has already claimed at Began.
    const bool discreteEnd = next == State::Ended && m_state == State::Possible;
    if (next == State::Began || discreteEnd) {
        // The callback is asked before the claim, so a refused gesture does not take the sequence
        // from the others.
        if ((next == State::Began && m_shouldBegin && !m_shouldBegin(this)) ||
            !GestureArena::shared().claim(this)) {
            m_state = State::Failed;
            return false;
        }
    }
    m_state = next;
    if (next != State::Failed && next != State::Possible) {
        // A slot may delete this recogniser, after which no member may be touched.
        QPointer<GestureRecognizer> guard(this);
        emit triggered(this);
        if (!guard)
            return false;
    }
    return true;
}

void GestureRecognizer::beginSequence(QMouseEvent* event)
{
    m_tracking = true;
    m_state = State::Possible;
    m_sequence = GestureArena::shared().sequenceFor(event);
    m_startGlobal = m_currentGlobal = event->globalPosition();
    m_startTime = m_currentTime = event->timestamp();
}

void GestureRecognizer::endSequence()
{
    m_tracking = false;
}

bool GestureRecognizer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so without this case a quick second
    // tap would start no sequence.
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_enabled || mouse->button() != Qt::LeftButton)
            break;
        // Still tracking here means no release ended the previous sequence, so its gesture is
        // closed before the state is reset.
        if (m_tracking)
            interrupted();
        beginSequence(mouse);
        pressed();
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_tracking || !(mouse->buttons() & Qt::LeftButton))
            break;
        m_currentGlobal = mouse->globalPosition();
        m_currentTime = mouse->timestamp();
        moved();
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_tracking || mouse->button() != Qt::LeftButton)
            break;
        m_currentGlobal = mouse->globalPosition();
        m_currentTime = mouse->timestamp();
        // Tracking ends first, so hiding the view or switching the recogniser off from within the
        // report does not interrupt a gesture that is already finishing.
        endSequence();
        released();
        break;
    }
    case QEvent::Hide:
        if (m_tracking) {
            endSequence();
            interrupted();
        }
        break;
    default:
        break;
    }
    return false;
}
