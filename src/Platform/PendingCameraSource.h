#pragma once

#include "Platform/CameraSource.h"

#include <memory>

// The machine's camera while the camera portal is asked whether it has one: looking, with no
// device, until the answer; then the camera CameraSource::create() gives for that answer, which
// this source stands for from then on (camerasChanged tells).
class PendingCameraSource : public CameraSource
{
    Q_OBJECT
public:
    explicit PendingCameraSource(QObject* parent = nullptr);
    ~PendingCameraSource() override;

    bool isLooking() const override { return !m_camera; }
    bool hasDevice() const override;
    QString description() const override;
    bool open(QString* error) override;
    void start() override;
    void stop() override;
    bool isRunning() const override;
    bool hasTorch() const override;
    bool setTorch(bool on, QString* error) override;
    QVideoSink* videoSink() const override;
    FrameMailbox* previewFrames() override;
    bool setFrameReceiver(FrameReceiver receiver) override;
    QList<Camera> cameras() const override;
    QString currentCamera() const override;
    bool selectCamera(const QString& id, QString* error) override;
    QString backendName() const override;

    // The camera found, once the portal answered (tests).
    CameraSource* camera() const { return m_camera.get(); }

private:
    void onAnswer(bool present, bool hasCamera);

    std::unique_ptr<CameraSource> m_camera;
    QVideoSink* m_sink; // until the camera is known: no frames
};
