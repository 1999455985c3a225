#pragma once

#include "Platform/CameraChooser.h"
#include "Platform/CameraSource.h"

#include <QPointer>
#include <QTimer>
#include <memory>

class CameraPortal;
class GstCameraMonitor;
class LedTorch;

typedef struct _GstElement GstElement;

// A camera through GStreamer: a PipeWire node (directly, or through the camera portal's
// connection) or a libcamera camera, read by an appsink whose frames go to videoSink() as
// the Qt camera's do. Cameras are watched while the source lives: one that goes away ends
// in errorOccurred, and camerasChanged tells when one (re)appears.
class GstCameraSource : public CameraSource
{
    Q_OBJECT
public:
    // Hands GStreamer's threads to this object for as long as it lives (implementation's).
    struct Relay;

    enum class Mode
    {
        Direct, // PipeWire nodes, else libcamera's cameras, as the device monitor sees them
        Portal, // the nodes behind the camera portal, after its consent
    };

    // `asked`: a camera's id or name to open instead of the remembered or back-facing one.
    explicit GstCameraSource(Mode mode, const QString& asked = QString(),
                             QObject* parent = nullptr);
    ~GstCameraSource() override;

    bool hasDevice() const override;
    QString description() const override;
    bool open(QString* error) override;
    void start() override;
    void stop() override;
    bool isRunning() const override;
    bool hasTorch() const override;
    bool setTorch(bool on, QString* error) override;
    QVideoSink* videoSink() const override { return m_sink; }

    QList<Camera> cameras() const override;
    QString currentCamera() const override { return m_current.id; }
    bool selectCamera(const QString& id, QString* error) override;
    QString backendName() const override;

    // The GStreamer description of the running pipeline (tests, the benchmark, the console).
    QString pipelineDescription() const { return m_description; }
    // The pipeline itself, while open (the benchmark watches its appsink).
    GstElement* pipeline() const { return m_pipeline; }

private:
    Q_INVOKABLE void failLater(const QString& message);
    QList<CameraDeviceInfo> usableCameras() const;
    bool build(const CameraDeviceInfo& camera, QString* error);
    void teardown();
    void play();
    void onCamerasChanged();
    void onPipelineFailed(const QString& message);
    void onPortalGranted(int fd);
    void checkPictures();

    std::shared_ptr<Relay> m_relay;
    Mode m_mode;
    QString m_asked;
    std::unique_ptr<GstCameraMonitor> m_monitor;
    QPointer<CameraPortal> m_portal;
    bool m_portalHasCamera = false;
    std::unique_ptr<LedTorch> m_torch;
    QVideoSink* m_sink;
    GstElement* m_pipeline = nullptr;
    int m_connection = -1; // the pipeline's own PipeWire connection
    CameraDeviceInfo m_current;
    QString m_lost; // the camera that went away while running
    QString m_description;
    bool m_wantsRunning = false;
    bool m_playing = false;
    // A stream that connected but never sends (a node that appeared before it was ready)
    // is started again a few times, then counts as a failed camera.
    QTimer m_watchdog;
    qint64 m_framesSeen = 0;
    int m_restarts = 0;
};
