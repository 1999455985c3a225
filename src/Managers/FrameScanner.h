#pragma once

#include "Extensions/CodeReader.h"
#include "Extensions/LuminanceView.h"
#include "Managers/MachineReadableCodeObject.h"
#include "Platform/CameraSource.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QVideoFrame>
#include <atomic>
#include <functional>

class QVideoSink;

// Reads camera frames for codes away from the interface thread. Frames are handed over as they
// arrive (on any thread); one worker reads one frame at a time with one FrameReader, and frames
// that arrive while it is busy are dropped, so a slow read never piles up frames or memory.
// Each read frame's result is signalled as a MetadataDelivery; connected to an object of the
// interface thread, it arrives there through its event loop.
class FrameScanner : public QObject
{
    Q_OBJECT
public:
    explicit FrameScanner(QObject* parent = nullptr);
    ~FrameScanner() override;

    // Takes frames from the camera from now on (none: stops taking frames): in the camera's
    // own memory where it hands them over, else from its sink.
    void setCamera(CameraSource* camera);
    // Takes frames from the sink from now on (none: stops taking frames).
    void setVideoSink(QVideoSink* sink);
    // While inactive, frames are not read (and not counted).
    void setActive(bool active);
    bool isActive() const { return m_active.load(); }

    // Thread-safe: reads the frame unless the worker is busy or the scanner inactive.
    // Returns whether the frame was taken.
    bool submit(const QVideoFrame& frame);
    bool submit(CameraSource::LuminanceFrame&& frame);
    // Waits until the frame being read (if any) is done.
    void waitForIdle();

    qint64 framesSubmitted() const { return m_submitted.load(); }
    qint64 framesDropped() const { return m_dropped.load(); }
    qint64 framesRead() const { return m_read.load(); }

    // The 8-bit luminance of a mapped frame, sharing its memory when the format carries a
    // luminance plane; else a grayscale copy put in `storage`.
    static LuminanceView luminance(const QVideoFrame& mapped, QImage* storage);
    // The codes of a frame, read with `reader`.
    static MetadataDelivery readFrame(QVideoFrame frame, CodeReader::FrameReader& reader);
    static MetadataDelivery readLuminance(const LuminanceView& view,
                                          CodeReader::FrameReader& reader);

signals:
    void metadataOutput(const MetadataDelivery& delivery);

private:
    using Read = std::function<MetadataDelivery(CodeReader::FrameReader&)>;
    bool take(Read read);
    void readNext(const Read& read, qint64 arrivalNs);

    QThreadPool m_pool;
    CodeReader::FrameReader m_reader; // used by the one worker only
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_active{true};
    std::atomic<qint64> m_submitted{0};
    std::atomic<qint64> m_dropped{0};
    std::atomic<qint64> m_read{0};
    QPointer<QVideoSink> m_sink;
    QPointer<CameraSource> m_camera; // the one handing frames to submit() itself
    QMetaObject::Connection m_sinkConnection;
};
