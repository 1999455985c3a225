#pragma once

// The scanner screen alone in a phone-sized window, on a fake camera that the benchmark feeds
// as a real one would: from its own thread, at the camera's pace, while the interface thread
// runs its event loop.
#include "../tests/fakes/FakeCameraSource.h"
#include "Controllers/QRScannerVC.h"
#include "Kit/Navigation/AppWindow.h"
#include "Managers/FrameScanner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QVideoFrame>
#include <QVideoSink>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

class ScannerRig
{
public:
    ScannerRig()
    {
        m_window.resize(390, 844);
        QRScannerVC::setCameraFactory([this]() -> std::unique_ptr<CameraSource> {
            auto fake = std::make_unique<FakeCameraSource>();
            m_camera = fake.get();
            return fake;
        });
        m_scanner = new QRScannerVC;
        m_window.setRootViewController(m_scanner);
        m_window.show();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    ~ScannerRig()
    {
        m_window.close();
        QRScannerVC::setCameraFactory({});
    }

    ScannerRig(const ScannerRig&) = delete;
    ScannerRig& operator=(const ScannerRig&) = delete;

    QRScannerVC* scanner() const { return m_scanner; }
    FrameScanner* frameScanner() const { return m_scanner->frameScanner(); }

    // Feeds `count` frames, `frame(i)` each, at `fps`; returns once the last one is read and
    // what it brought is handled on the interface thread.
    void feed(int count, int fps, const std::function<const QVideoFrame&(int)>& frame)
    {
        std::atomic<bool> fed{false};
        QVideoSink* sink = m_camera->videoSink();
        std::thread feeder([&] {
            auto due = std::chrono::steady_clock::now();
            for (int i = 0; i < count; ++i) {
                sink->setVideoFrame(frame(i));
                due += std::chrono::microseconds(1000000 / fps);
                std::this_thread::sleep_until(due);
            }
            fed = true;
        });
        while (!fed)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        feeder.join();
        frameScanner()->waitForIdle();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

private:
    AppWindow m_window;
    FakeCameraSource* m_camera = nullptr;
    QRScannerVC* m_scanner = nullptr;
};
