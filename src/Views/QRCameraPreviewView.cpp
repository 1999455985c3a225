/*
 * Draws either the newest camera frame or a still image. The mailbox's signal leads to
 * takeFrame(), which fetches a frame for presentFrame() to convert, keep and schedule for
 * painting. A still image takes precedence until it is cleared. Painting gets its geometry from
 * the public sourceToView(), so positions mapped through it match the picture on screen.
 */
#include "Views/QRCameraPreviewView.h"

#include "Platform/FrameMailbox.h"

#include <QPaintEvent>
#include <QPainter>

QRCameraPreviewView::QRCameraPreviewView(QWidget* parent)
    : QWidget(parent)
{
    // Qt then does not clear the widget before painting, so paintEvent() must cover the whole
    // exposed area itself; its black fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

QRCameraPreviewView::~QRCameraPreviewView() = default;

void QRCameraPreviewView::setFrames(FrameMailbox* frames)
{
    if (m_framesConnection)
        disconnect(m_framesConnection);
    m_frames = frames;
    if (frames)
        m_framesConnection =
            connect(frames, &FrameMailbox::frameArrived, this, &QRCameraPreviewView::takeFrame);
}

void QRCameraPreviewView::takeFrame()
{
    if (m_frames)
        presentFrame(m_frames->take());
}

void QRCameraPreviewView::presentFrame(const QVideoFrame& frame)
{
    if (!frame.isValid())
        return;
    QImage image = frame.toImage();
    if (image.isNull())
        return;
    m_frameImage = std::move(image);
    ++m_framesShown;
    // Under a still image, frames are still kept, counted and announced; only the repaint is
    // skipped, so clearing the still shows the latest one.
    if (m_still.isNull())
        update();
    emit frameShown();
}

void QRCameraPreviewView::setStillImage(const QImage& image)
{
    m_still = image;
    update();
}

void QRCameraPreviewView::clearStillImage()
{
    m_still = QImage();
    update();
}

void QRCameraPreviewView::setStillArea(const QRect& area)
{
    if (area == m_stillArea)
        return;
    m_stillArea = area;
    if (!m_still.isNull())
        update();
}

QRect QRCameraPreviewView::stillArea() const
{
    const QRect area = m_stillArea.intersected(rect());
    // An area lying wholly outside the widget counts as empty too.
    return area.isEmpty() ? rect() : area;
}

QImage QRCameraPreviewView::currentImage() const
{
    return m_still.isNull() ? m_frameImage : m_still;
}

QTransform QRCameraPreviewView::aspectFill(const QSize& sourceSize, const QSizeF& target)
{
    if (sourceSize.isEmpty() || target.isEmpty())
        return {};
    // The larger ratio covers the target: 200x100 into 100x100 gives scale 1 and dx -50, which
    // crops 50 on the left and right.
    const qreal scale =
        std::max(target.width() / sourceSize.width(), target.height() / sourceSize.height());
    const qreal dx = (target.width() - sourceSize.width() * scale) / 2;
    const qreal dy = (target.height() - sourceSize.height() * scale) / 2;
    return QTransform(scale, 0, 0, scale, dx, dy);
}

QTransform QRCameraPreviewView::aspectFit(const QSize& sourceSize, const QSizeF& target)
{
    if (sourceSize.isEmpty() || target.isEmpty())
        return {};
    // The smaller ratio keeps the whole picture visible: 200x100 into 100x100 gives scale 0.5 and
    // dy 25, a bar above and below.
    const qreal scale =
        std::min(target.width() / sourceSize.width(), target.height() / sourceSize.height());
    const qreal dx = (target.width() - sourceSize.width() * scale) / 2;
    const qreal dy = (target.height() - sourceSize.height() * scale) / 2;
    return QTransform(scale, 0, 0, scale, dx, dy);
}

QTransform QRCameraPreviewView::sourceToView(const QSize& sourceSize) const
{
    if (m_still.isNull())
        return aspectFill(sourceSize, size());
    const QRect area = stillArea();
    // The left factor applies first: the picture is fitted at the origin, then moved to the area's
    // corner.
    return aspectFit(sourceSize, area.size()) * QTransform::fromTranslate(area.x(), area.y());
}

void QRCameraPreviewView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    const QImage& image = m_still.isNull() ? m_frameImage : m_still;
    if (image.isNull())
        return;
    const QTransform transform = sourceToView(image.size());
    painter.setClipRect(rect());
    // Smooth scaling only for still images: a camera frame is replaced within milliseconds.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !m_still.isNull());
    painter.drawImage(transform.mapRect(QRectF(image.rect())), image);
}
