#pragma once

#include "Platform/CameraSource.h"

#include <QCameraDevice>
#include <memory>

class LedTorch;
class QCamera;
class QMediaCaptureSession;

// A camera device through Qt Multimedia.
class QtCameraSource : public CameraSource
{
    Q_OBJECT
public:
    // The back-facing camera where the devices say which, else the default one.
    static QCameraDevice preferredDevice();

    explicit QtCameraSource(const QCameraDevice& device, QObject* parent = nullptr);
    ~QtCameraSource() override;

    bool hasDevice() const override { return !m_device.isNull(); }
    QString description() const override { return m_device.description(); }
    bool open(QString* error) override;
    void start() override;
    void stop() override;
    bool isRunning() const override;
    bool hasTorch() const override;
    bool setTorch(bool on, QString* error) override;
    QVideoSink* videoSink() const override { return m_sink; }
    QString backendName() const override { return QStringLiteral("qt"); }

private:
    QCameraDevice m_device;
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QMediaCaptureSession> m_session;
    QVideoSink* m_sink;
    std::unique_ptr<LedTorch> m_led; // a phone's torch LED, where there is one
    bool m_wantsRunning = false;
};
