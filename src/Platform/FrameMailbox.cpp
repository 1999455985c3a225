#include "Platform/FrameMailbox.h"

void FrameMailbox::post(const QVideoFrame& frame)
{
    if (!frame.isValid())
        return;
    {
        QMutexLocker lock(&m_mutex);
        m_frame = frame;
    }
    if (!m_announced.exchange(true))
        QMetaObject::invokeMethod(this, &FrameMailbox::announce, Qt::QueuedConnection);
}

QVideoFrame FrameMailbox::take()
{
    QMutexLocker lock(&m_mutex);
    QVideoFrame frame = m_frame;
    m_frame = QVideoFrame();
    return frame;
}

void FrameMailbox::announce()
{
    // Before the signal: a frame posted from now on is announced again, whoever takes it.
    m_announced = false;
    emit frameArrived();
}
