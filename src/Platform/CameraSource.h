#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class FrameMailbox;
class QVideoSink;

// A source of camera frames for the scanner: a camera device, or a video file standing in for
// one. Frames arrive on videoSink(), usually on a thread of the media framework. Main thread
// only otherwise.
class CameraSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~CameraSource() override = default;

    // Whether a device was found at all.
    virtual bool hasDevice() const = 0;
    // Readable name of the device (or the file).
    virtual QString description() const = 0;
    // Prepares the device for capture; false with a reason when it cannot be used.
    virtual bool open(QString* error) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

    virtual bool hasTorch() const = 0;
    // Switches the light; false with a reason when the device refuses.
    virtual bool setTorch(bool on, QString* error) = 0;

    // Where the frames go; owned by the source.
    virtual QVideoSink* videoSink() const = 0;
    // The newest of videoSink()'s frames for the preview, taken on the interface thread;
    // owned by the source (made on first use).
    virtual FrameMailbox* previewFrames();

    // A frame's 8-bit luminance in memory the source hands over for reading; `hold` keeps that
    // memory for as long as it is held.
    struct LuminanceFrame
    {
        const unsigned char* data = nullptr;
        int width = 0;
        int height = 0;
        int rowStride = 0;
        int pixelStride = 1;
        std::shared_ptr<const void> hold;
    };
    // Takes a frame for reading unless busy; returns whether it took it.
    using FrameReceiver = std::function<bool(LuminanceFrame&&)>;
    // A source that can give the code reader each frame before its copy for the sink is made
    // hands its frames to `receiver` (on its own threads; an empty one stops that) and returns
    // true: the sink's frames are then for showing only. Others return false, and the reader
    // takes the sink's frames.
    virtual bool setFrameReceiver(FrameReceiver receiver);

    // The cameras this source can switch between (none: it has one picture only).
    struct Camera
    {
        QString id;
        QString name;
    };
    virtual QList<Camera> cameras() const { return {}; }
    virtual QString currentCamera() const { return {}; }
    // Switches to another of cameras() and remembers it as the one to start with; false with
    // a reason when it cannot be used.
    virtual bool selectCamera(const QString& id, QString* error);
    // "file", "pipewire", "portal", "libcamera" or "qt": for the console and tests.
    virtual QString backendName() const { return QStringLiteral("other"); }

    // The camera of this machine: the video file named by GLIMMET_CAMERA when set, else the
    // first way to a camera that has one: the camera portal (in a sandbox the only way),
    // PipeWire's nodes, libcamera's cameras, Qt Multimedia; without any, a source with no
    // device that watches for a camera to appear. The camera itself is the one remembered
    // from the last switch, else the back-facing one, else the first.
    static std::unique_ptr<CameraSource> createDefault();
    // The same with the camera chosen by `nameOrEmpty` (its id, its name, or a part of its
    // name, in any case; empty = as createDefault). With `why`, a name that matches none of
    // the cameras gives nullptr, and `why` names the cameras there are; without it the usual
    // camera is taken instead (a camera of that name may still appear). Through the portal
    // the cameras are known only after consent: the name is used then.
    static std::unique_ptr<CameraSource> create(const QString& nameOrEmpty, QString* why = nullptr);
    // The machine's camera as createDefault() finds it, returned at once: the camera portal's
    // answer is not waited for (the interface thread never waits on D-Bus). Until it comes the
    // source is looking (isLooking(), no device); then it is the camera createDefault() gives,
    // and camerasChanged tells.
    static std::unique_ptr<CameraSource> createWithoutWaiting();
    // What create() decides once the portal's presence is known.
    static std::unique_ptr<CameraSource> create(const QString& nameOrEmpty, QString* why,
                                                bool portalPresent, bool portalHasCamera);

    // Still finding out which camera there is (the portal asked, no answer yet).
    virtual bool isLooking() const { return false; }

signals:
    // The device failed after it was opened (unplugged, busy, unreadable file…).
    void errorOccurred(const QString& message);
    // cameras() changed, or a camera appeared where there was none.
    void camerasChanged();
    // The user refused the camera where the system asked (the camera portal).
    void accessDenied();

private:
    FrameMailbox* m_previewFrames = nullptr;
};
