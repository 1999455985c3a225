#pragma once

#include "Platform/CameraChooser.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <memory>

typedef struct _GstDevice GstDevice;
typedef struct _GstElement GstElement;

// The cameras GStreamer's device providers see ("Video/Source": PipeWire nodes, libcamera's
// cameras, V4L2 devices), kept up to date as devices come and go. With a PipeWire descriptor
// (from the camera portal) only the nodes behind it are watched.
class GstCameraMonitor : public QObject
{
    Q_OBJECT
public:
    // Hands GStreamer's threads to this object for as long as it lives (implementation's).
    struct Relay;

    // Starts watching; `pipeWireFd` (taken over) limits it to that PipeWire connection.
    explicit GstCameraMonitor(int pipeWireFd = -1, QObject* parent = nullptr);
    ~GstCameraMonitor() override;

    QList<CameraDeviceInfo> cameras() const { return m_cameras; }
    QList<CameraDeviceInfo> cameras(CameraDeviceInfo::Backend backend) const;
    // A new source element for the camera (floating reference), pointed at it; null when gone.
    // Behind a PipeWire descriptor the element is given that descriptor, and `connection`
    // keeps it open: the caller holds it until the element is freed (else it stays empty).
    GstElement* createSource(const QString& id, std::shared_ptr<const void>* connection) const;
    int pipeWireFd() const { return m_fd; }
    // Holds `fd` open for as long as a copy of it is held, and closes it after the last.
    static std::shared_ptr<const void> closingHolder(int fd);

    // Makes GStreamer usable (once per process); false when it cannot start.
    static bool initialise();

signals:
    void camerasChanged();

private:
    Q_INVOKABLE void refresh();

    std::shared_ptr<Relay> m_relay;
    void* m_monitor = nullptr;  // GstDeviceMonitor
    void* m_provider = nullptr; // GstDeviceProvider (portal descriptor)
    int m_fd = -1;
    std::shared_ptr<const void> m_connection; // holds m_fd
    QList<CameraDeviceInfo> m_cameras;
    QHash<QString, GstDevice*> m_devices; // one reference each
};
