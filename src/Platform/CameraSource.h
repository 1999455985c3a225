#pragma once

#include <QObject>
#include <QString>
#include <memory>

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

    // The camera of this machine: the video file named by GLIMMET_CAMERA when set, else the
    // back-facing camera where the device says which, else the default camera.
    static std::unique_ptr<CameraSource> createDefault();

signals:
    // The device failed after it was opened (unplugged, busy, unreadable file…).
    void errorOccurred(const QString& message);
};
