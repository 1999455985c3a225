#pragma once

#include "Platform/CameraSource.h"

#include <QImage>
#include <QStringList>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <cstring>
#include <memory>

// A camera for tests: frames are pushed by the test as NV12 frames (the layout most cameras
// deliver), and the device's answers (present, opens, torch, torch failure) are set up front.
class FakeCameraSource : public CameraSource
{
public:
    bool deviceFound = true;
    QString openError; // non-empty: open() fails with it
    bool torch = true;
    QString torchError;     // non-empty: setTorch() fails with it
    QStringList torchCalls; // "on" / "off" as set
    bool running = false;
    bool opened = false;
    // Whether the camera hands the reader its frames' luminance itself (hand()), as the
    // PipeWire camera does, or the reader takes the sink's frames.
    bool handsFramesOver = false;
    FrameReceiver receiver;

    explicit FakeCameraSource(QObject* parent = nullptr)
        : CameraSource(parent)
        , m_sink(new QVideoSink(this))
    {}

    bool hasDevice() const override { return deviceFound; }
    QString description() const override { return QStringLiteral("fake camera"); }
    bool open(QString* error) override
    {
        if (!openError.isEmpty()) {
            *error = openError;
            return false;
        }
        opened = true;
        return true;
    }
    void start() override { running = true; }
    void stop() override { running = false; }
    bool isRunning() const override { return running; }
    bool hasTorch() const override { return torch; }
    bool setTorch(bool on, QString* error) override
    {
        if (!torchError.isEmpty()) {
            *error = torchError;
            return false;
        }
        torchCalls << (on ? QStringLiteral("on") : QStringLiteral("off"));
        return true;
    }
    QVideoSink* videoSink() const override { return m_sink; }
    bool setFrameReceiver(FrameReceiver to) override
    {
        receiver = handsFramesOver ? std::move(to) : FrameReceiver();
        return handsFramesOver;
    }

    // Hands the image's gray levels to the receiver; `held` sees how long they are kept.
    bool hand(const QImage& image, std::weak_ptr<const void>* held = nullptr)
    {
        auto gray =
            std::make_shared<const QImage>(image.convertToFormat(QImage::Format_Grayscale8));
        LuminanceFrame frame{
            gray->constBits(), gray->width(), gray->height(), int(gray->bytesPerLine()), 1, gray};
        if (held)
            *held = gray;
        gray.reset();
        return receiver && receiver(std::move(frame));
    }

    // The image as an NV12 frame (its gray levels as the Y plane).
    static QVideoFrame frameOf(const QImage& image)
    {
        const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
        const int w = gray.width() & ~1, h = gray.height() & ~1;
        QVideoFrame frame(QVideoFrameFormat(QSize(w, h), QVideoFrameFormat::Format_NV12));
        frame.map(QVideoFrame::WriteOnly);
        for (int y = 0; y < h; ++y)
            std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), gray.constScanLine(y),
                        size_t(w));
        for (int y = 0; y < h / 2; ++y)
            std::memset(frame.bits(1) + y * frame.bytesPerLine(1), 128, size_t(w));
        frame.unmap();
        return frame;
    }

    void push(const QImage& image) { m_sink->setVideoFrame(frameOf(image)); }

private:
    QVideoSink* m_sink;
};
