#pragma once

#include <QImage>
#include <QMutex>
#include <QPointer>
#include <QTransform>
#include <QVideoFrame>
#include <QWidget>
#include <atomic>

class QVideoSink;

// The camera picture under the scanner's frame: the latest frame of a video sink filling the
// widget (aspect fill, cropped at the edges), or a still image shown whole (aspect fit).
// Frames may arrive on any thread; only the newest one is kept and converted once, so a busy
// interface thread skips frames instead of queueing them.
class QRCameraPreviewView : public QWidget
{
    Q_OBJECT
public:
    explicit QRCameraPreviewView(QWidget* parent = nullptr);
    ~QRCameraPreviewView() override;

    void setVideoSink(QVideoSink* sink);
    // Shows the image instead of the camera until clearStillImage().
    void setStillImage(const QImage& image);
    void clearStillImage();
    bool isShowingStillImage() const { return !m_still.isNull(); }
    // Where a still image is fitted, in this widget: the part no control covers, so that no
    // code on it is hidden under a button. The whole widget when empty.
    void setStillArea(const QRect& area);
    QRect stillArea() const;

    // The picture shown now (camera frame or still image).
    QImage currentImage() const;
    // From the pixels of a picture of `sourceSize` to this widget: the same transform the
    // picture is drawn with (aspect fill for camera frames, aspect fit in the still area for
    // still images).
    QTransform sourceToView(const QSize& sourceSize) const;
    static QTransform aspectFill(const QSize& sourceSize, const QSizeF& target);
    static QTransform aspectFit(const QSize& sourceSize, const QSizeF& target);

    qint64 framesShown() const { return m_framesShown; }

    // Thread-safe: keeps the frame as the newest one and schedules one repaint.
    void presentFrame(const QVideoFrame& frame);

signals:
    // A new camera frame was converted for display (interface thread).
    void frameShown();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void takePendingFrame();

    QPointer<QVideoSink> m_sink;
    QMetaObject::Connection m_sinkConnection;
    QMutex m_mutex;
    QVideoFrame m_pending; // guarded by m_mutex
    std::atomic<bool> m_updateQueued{false};
    QImage m_frameImage;
    QImage m_still;
    QRect m_stillArea;
    qint64 m_framesShown = 0;
};
