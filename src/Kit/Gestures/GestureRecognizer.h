#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <functional>

class QMouseEvent;

// Base of the gesture recognisers: an event filter on one widget (its view) that follows a
// press sequence (mouse, or touch through the mouse events Qt makes of it) and reports its
// state changes through triggered(). Recognisers see the events of their view and those
// its children leave unhandled, so buttons inside a view keep their own clicks.
//
// Within one press sequence only one recogniser recognises (the first that begins or
// ends); the others fail, unless one of the two allows simultaneous recognition. This is
// how a tap and a long press on the same view, or a swipe and a pan, exclude each other.
class GestureRecognizer : public QObject
{
    Q_OBJECT

public:
    enum class State
    {
        Possible,
        Began,
        Changed,
        Ended, // also "recognised" for the discrete gestures (tap, swipe)
        Cancelled,
        Failed,
    };
    Q_ENUM(State)

    // Attaches to `view`, which owns the recogniser.
    explicit GestureRecognizer(QWidget* view);

    QWidget* view() const { return m_view; }
    State state() const { return m_state; }

    // Switching a recogniser off during its gesture cancels it (a continuous gesture that
    // has begun reports Cancelled); it then ignores the rest of that press sequence.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // The latest pointer position, in the coordinates of `in` (the view when null).
    QPointF location(const QWidget* in = nullptr) const;

    // Asked before a continuous gesture begins; answering false makes it fail.
    void setShouldBegin(std::function<bool(GestureRecognizer*)> shouldBegin);
    bool recognizesSimultaneously() const { return m_simultaneous; }
    void setRecognizesSimultaneously(bool simultaneous) { m_simultaneous = simultaneous; }

    // The recognisers attached to a view, and removal (deletion) of all of them.
    static QList<GestureRecognizer*> recognizers(const QWidget* view);
    static void removeAll(QWidget* view);

signals:
    // Emitted on Began, Changed, Ended and Cancelled.
    void triggered(GestureRecognizer* recognizer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    virtual void pressed() = 0;
    virtual void moved() = 0;
    virtual void released() = 0;
    // The sequence was interrupted (view hidden, recogniser switched off).
    virtual void interrupted();

    // Moves to `next` and reports it. Began and a discrete Ended first claim the press
    // sequence; Began also asks shouldBegin. Returns false when the recogniser failed.
    bool transition(State next);

    bool isTracking() const { return m_tracking; }
    QPointF startGlobal() const { return m_startGlobal; }
    QPointF currentGlobal() const { return m_currentGlobal; }
    // Milliseconds from the press to the latest event.
    qint64 elapsed() const { return qint64(m_currentTime - m_startTime); }
    qreal distanceMoved() const;

private:
    void beginSequence(QMouseEvent* event);
    void endSequence();

    QPointer<QWidget> m_view;
    State m_state = State::Possible;
    bool m_enabled = true;
    bool m_tracking = false;
    bool m_simultaneous = false;
    quint64 m_sequence = 0;
    QPointF m_startGlobal;
    QPointF m_currentGlobal;
    quint64 m_startTime = 0;
    quint64 m_currentTime = 0;
    std::function<bool(GestureRecognizer*)> m_shouldBegin;

    friend struct GestureArena;
};
