#pragma once

#include <QMutex>
#include <QObject>
#include <QVideoFrame>
#include <atomic>

// The newest camera frame for the preview, held by the camera source. Frames are posted on any
// thread; the preview takes them on the mailbox's own thread when told, so no camera thread
// ever calls into a widget (which may be deleted at any time). Older frames not taken yet are
// replaced: a busy interface thread skips frames instead of queueing them.
class FrameMailbox : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Thread-safe.
    void post(const QVideoFrame& frame);
    // The newest frame posted since the last take (invalid when none); the mailbox's thread.
    QVideoFrame take();

signals:
    // A frame waits (once for any number posted before the next take).
    void frameArrived();

private:
    void announce();

    QMutex m_mutex;
    QVideoFrame m_frame; // guarded by m_mutex
    std::atomic<bool> m_announced{false};
};
