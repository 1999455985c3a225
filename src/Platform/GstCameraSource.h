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
    // One pipeline and the thread that changes its state (implementation's).
    struct Runner;

    enum class Mode
    {
        Direct, // PipeWire nodes, else libcamera's cameras, as the device monitor sees them
        Portal, // the nodes behind the camera portal, after its consent
    };

    // `asked`: a camera's id or name to open instead of the remembered or back-facing one.
    // `portalHasCamera`: the portal's IsCameraPresent, as already asked (Portal mode).
    explicit GstCameraSource(Mode mode, const QString& asked = QString(),
                             bool portalHasCamera = false, QObject* parent = nullptr);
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
    bool setFrameReceiver(FrameReceiver receiver) override;

    QList<Camera> cameras() const override;
    QString currentCamera() const override { return m_current.id; }
    bool selectCamera(const QString& id, QString* error) override;
    QString backendName() const override;

    // Every camera the device monitor sees, whatever the way to it (the route is chosen from
    // these).
    QList<CameraDeviceInfo> monitoredCameras() const;
    // The GStreamer description of the running pipeline (tests, the benchmark, the console).
    QString pipelineDescription() const { return m_description; }
    // Frames handed to the frame receiver read in the pipeline's own buffer (copied out of
    // PipeWire, converted or decoded), and those read in the preview's copy (the camera's
    // memory); for tests and the console.
    qint64 framesReadInPipeline() const;
    qint64 framesReadInPreviewCopy() const;
    // The pipeline itself, while open (the benchmark watches its appsink).
    GstElement* pipeline() const;

    // How long a playing stream may send nothing before it is rebuilt (3 times, then it is a
    // failed camera); from the next start or rebuild on. Tests shorten it.
    static void setStallTimeoutMs(int ms);
    // Whether PipeWire's frames are copied out of its memory as they arrive (the default); tests
    // turn it off to read frames the camera still owns, as libcamera's cameras give them.
    static void setCopyOutOfPipeWire(bool copy);
    // How long a pipeline may take to start playing before it counts as a failed camera.
    static void setStartTimeoutMs(int ms);
    // How long destroying the source waits for its pipelines to be released (see ~GstCameraSource).
    static constexpr int releaseWaitMs = 500;
    // Pipelines' threads still at work in the whole process, those left behind by sources
    // already gone included (a program or test waits for them before it ends).
    static int pipelineThreads();

private:
    void failLater(quint64 generation, const QString& message);
    void onStarted(quint64 ticket, bool started);
    void onStalled(const QString& message);
    void retryStalled();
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
    // State changes run on the runner's own thread: a camera that stops answering can hold
    // GStreamer's state lock for many seconds, never the interface thread.
    std::shared_ptr<Runner> m_runner;
    quint64 m_generation = 0; // of the current pipeline; older pipelines' news is dropped
    quint64 m_ticket = 0;     // of the latest start asked for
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
    // A start that does not come back in time is a failed camera.
    QTimer m_startLimit;
    // A camera that stopped answering (its node still there) is tried again now and then in
    // the background; once it sends pictures, camerasChanged tells the scanner.
    CameraDeviceInfo m_stalled;
    QTimer m_retry;
    bool m_probing = false;
};
