/*
 * Moves camera frames onto a one-thread pool and signals the codes found in them. A frame enters
 * through a submit() overload, from the camera's receiver or the sink's signal, and take() wraps
 * it as a task if it can claim m_busy. readNext() then runs that task on the worker, releases
 * m_busy and emits the result. The atomics are what the delivering threads and the worker share.
 */
#include "Managers/FrameScanner.h"

#include "Platform/PixelLayout.h"

#include <QVideoSink>
#include <chrono>

namespace {

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

FrameScanner::FrameScanner(QObject* parent)
    : QObject(parent)
{
    // A queued connection copies the delivery into an event, for which the type has to be known to
    // the meta-object system.
    qRegisterMetaType<MetadataDelivery>();
    // One worker: frames are read in order, one at a time, by the one FrameReader.
    m_pool.setMaxThreadCount(1);
    // A negative timeout keeps the worker thread alive through pauses between frames.
    m_pool.setExpiryTimeout(-1);
}

FrameScanner::~FrameScanner()
{
    // The sources are cut off first, then the flag makes a task not yet begun skip its read. The
    // wait comes last, because a task captures `this` and uses m_reader, so it has to end before
    // the members go.
    setCamera(nullptr);
    m_active = false;
    m_pool.waitForDone();
}

void FrameScanner::setCamera(CameraSource* camera)
{
    // Both routes are undone before a new one is set up, so a change of camera doesn't leave two
    // sources feeding the scanner.
    if (m_camera)
        m_camera->setFrameReceiver({});
    m_camera = nullptr;
    setVideoSink(nullptr);
    if (!camera)
        return;
    // A false answer means the camera won't hand over its own frames, so its sink is used.
    // m_camera stays null then, and the next change has no receiver to clear.
    if (camera->setFrameReceiver(
            [this](CameraSource::LuminanceFrame&& frame) { return submit(std::move(frame)); }))
        m_camera = camera;
    else
        setVideoSink(camera->videoSink());
}

void FrameScanner::setVideoSink(QVideoSink* sink)
{
    if (m_sinkConnection)
        disconnect(m_sinkConnection);
    m_sink = sink;
    if (sink) {
        // Direct: the frame is handed to the worker on the thread that delivers it, without a
        // stop on the interface thread.
        m_sinkConnection = connect(
            sink, &QVideoSink::videoFrameChanged, this,
            [this](const QVideoFrame& frame) { submit(frame); }, Qt::DirectConnection);
    }
}

void FrameScanner::setActive(bool active)
{
    m_active = active;
}

bool FrameScanner::submit(const QVideoFrame& frame)
{
    if (!frame.isValid())
        return false;
    // The captured copy shares the frame's buffer and keeps it alive until the worker has read it.
    return take([frame](CodeReader::FrameReader& reader) { return readFrame(frame, reader); });
}

bool FrameScanner::submit(CameraSource::LuminanceFrame&& frame)
{
    if (!frame.data)
        return false;
    // The frame (and the camera's memory it holds) goes with the read, and is let go after it.
    return take([frame = std::move(frame)](CodeReader::FrameReader& reader) {
        return readLuminance(LuminanceView(frame.data, frame.width, frame.height, frame.rowStride,
                                           frame.pixelStride),
                             reader);
    });
}

bool FrameScanner::take(Read read)
{
    if (!m_active.load())
        return false;
    const qint64 arrival = steadyNs();
    m_submitted.fetch_add(1);
    bool expected = false;
    // Of several threads submitting at once, just one can turn false into true; the others drop
    // their frame. Dropped frames count as submitted too: if 10 arrive and 6 of them find the
    // worker busy, submitted is 10, dropped 6 and read at most 4.
    if (!m_busy.compare_exchange_strong(expected, true)) {
        m_dropped.fetch_add(1);
        return false;
    }
    m_pool.start([this, read = std::move(read), arrival] { readNext(read, arrival); });
    return true;
}

void FrameScanner::waitForIdle()
{
    m_pool.waitForDone();
}

void FrameScanner::readNext(const Read& read, qint64 arrivalNs)
{
    MetadataDelivery delivery;
    bool readable = false;
    // Checked again, since the scanner may have been switched off after take() accepted the frame.
    if (m_active.load()) {
        delivery = read(m_reader);
        // A default QSize is invalid, so this tells a frame that couldn't be mapped or viewed from
        // one read without finding a code. The latter is still signalled, with an empty list.
        readable = delivery.frameSize.isValid();
    }
    delivery.arrivalNs = arrivalNs;
    // Released before the signal, so a slow directly connected slot doesn't cause drops. A frame
    // taken meanwhile waits in the pool, whose single thread is still in this call.
    m_busy = false;
    if (readable && m_active.load()) {
        m_read.fetch_add(1);
        emit metadataOutput(delivery);
    }
}

LuminanceView FrameScanner::luminance(const QVideoFrame& mapped, QImage* storage)
{
    const int w = mapped.width();
    const int h = mapped.height();
    if (const PixelLayout::Luma luma = PixelLayout::lumaOf(mapped.pixelFormat());
        luma != PixelLayout::Luma::None)
        return LuminanceView(mapped.bits(0) + PixelLayout::offset(luma), w, h,
                             mapped.bytesPerLine(0), PixelLayout::step(luma));
    // RGB and the rarer layouts: one grayscale copy.
    if (!storage)
        return {};
    *storage = mapped.toImage().convertToFormat(QImage::Format_Grayscale8);
    if (storage->isNull())
        return {};
    return LuminanceView(storage->constBits(), storage->width(), storage->height(),
                         int(storage->bytesPerLine()));
}

MetadataDelivery FrameScanner::readFrame(QVideoFrame frame, CodeReader::FrameReader& reader)
{
    if (!frame.isValid() || !frame.map(QVideoFrame::ReadOnly))
        return {};
    // The view points into either the mapped frame or this image, so both have to last until
    // readLuminance() returns; unmapping comes after it.
    QImage storage;
    const MetadataDelivery delivery = readLuminance(luminance(frame, &storage), reader);
    frame.unmap();
    return delivery;
}

MetadataDelivery FrameScanner::readLuminance(const LuminanceView& view,
                                             CodeReader::FrameReader& reader)
{
    MetadataDelivery delivery;
    if (view.isNull())
        return delivery;
    delivery.frameSize = QSize(view.width, view.height);
    const QList<CodeReader::FoundCode> found = reader.read(view);
    for (const CodeReader::FoundCode& code : found) {
        MachineReadableCodeObject object;
        object.type = code.symbology;
        object.stringValue = code.text;
        for (int i = 0; i < 4; ++i)
            object.corners[size_t(i)] = QPointF(code.corners[size_t(i)]);
        delivery.objects.append(object);
    }
    return delivery;
}
