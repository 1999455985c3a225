#pragma once

#include "Platform/CameraSource.h"

#include <QImage>
#include <QStringList>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

// A camera for tests: frames are pushed by the test as NV12 frames (the layout most cameras
// deliver), and the device's answers (present, opens, torch, torch failure) are set up front.
// As a real camera does, it delivers its frames on a thread of its own (push() and hand()
// wait until the frame was delivered there); `onOwnThread` false delivers on the caller's.
// stream() keeps delivering a picture from that thread until stopStream().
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
    bool onOwnThread = true;

    explicit FakeCameraSource(QObject* parent = nullptr)
        : CameraSource(parent)
        , m_sink(new QVideoSink(this))
    {}
    ~FakeCameraSource() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_ending = true;
            m_streaming = false;
            m_wake.notify_all();
        }
        if (m_thread.joinable())
            m_thread.join();
    }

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
        std::lock_guard lock(m_receiverMutex);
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
        return deliver([this, frame = std::move(frame)]() mutable {
            std::lock_guard lock(m_receiverMutex);
            return receiver && receiver(std::move(frame));
        });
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

    void push(const QImage& image)
    {
        deliver([this, frame = frameOf(image)] {
            m_sink->setVideoFrame(frame);
            return true;
        });
    }

    // The picture as a frame again and again from the camera's thread, as fast as it goes.
    void stream(const QImage& image)
    {
        std::lock_guard lock(m_mutex);
        m_streamed = image;
        m_streaming = true;
        startThread();
        m_wake.notify_all();
    }
    void stopStream()
    {
        std::lock_guard lock(m_mutex);
        m_streaming = false;
    }
    qint64 framesStreamed() const { return m_framesStreamed; }

private:
    bool deliver(std::function<bool()> job)
    {
        if (!onOwnThread)
            return job();
        std::packaged_task<bool()> task(std::move(job));
        std::future<bool> done = task.get_future();
        {
            std::lock_guard lock(m_mutex);
            startThread();
            m_jobs.push_back(std::move(task));
            m_wake.notify_all();
        }
        return done.get();
    }

    void startThread()
    {
        if (m_thread.joinable())
            return;
        m_thread = std::thread([this] {
            std::unique_lock lock(m_mutex);
            for (;;) {
                m_wake.wait(lock, [this] { return m_ending || m_streaming || !m_jobs.empty(); });
                if (m_ending)
                    break;
                if (!m_jobs.empty()) {
                    std::packaged_task<bool()> job = std::move(m_jobs.front());
                    m_jobs.pop_front();
                    lock.unlock();
                    job();
                    lock.lock();
                    continue;
                }
                const QImage image = m_streamed;
                lock.unlock();
                // A new frame each time: the sink passes on only frames that differ.
                m_sink->setVideoFrame(frameOf(image));
                ++m_framesStreamed;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                lock.lock();
            }
        });
    }

    QVideoSink* m_sink;
    std::mutex m_receiverMutex;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::packaged_task<bool()>> m_jobs;
    std::thread m_thread;
    bool m_ending = false;
    bool m_streaming = false;
    QImage m_streamed;
    std::atomic<qint64> m_framesStreamed{0};
};
