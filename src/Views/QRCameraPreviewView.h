#pragma once

#include <QImage>
#include <QPointer>
#include <QTransform>
#include <QVideoFrame>
#include <QWidget>

class FrameMailbox;

// The camera picture under the scanner's frame: the latest frame of a video sink filling the
// widget (aspect fill, cropped at the edges), or a still image shown whole (aspect fit).
// Frames are taken from the camera source's mailbox on the interface thread, the newest only,
// so a busy interface thread skips frames instead of queueing them.
class QRCameraPreviewView : public QWidget
{
    Q_OBJECT
public:
    explicit QRCameraPreviewView(QWidget* parent = nullptr);
    ~QRCameraPreviewView() override;

    void setFrames(FrameMailbox* frames);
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

    // Shows the frame (interface thread).
    void presentFrame(const QVideoFrame& frame);

signals:
    // A new camera frame was converted for display (interface thread).
    void frameShown();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void takeFrame();

    QPointer<FrameMailbox> m_frames;
    QMetaObject::Connection m_framesConnection;
    QImage m_frameImage;
    QImage m_still;
    QRect m_stillArea;
    qint64 m_framesShown = 0;
};
