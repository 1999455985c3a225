#pragma once

#include "Platform/CameraFormat.h"

#include <QList>
#include <QString>

// A camera as the device monitor reports it.
struct CameraDeviceInfo
{
    enum class Backend
    {
        PipeWire,
        LibCamera,
        V4L2, // seen by the monitor; Qt Multimedia opens these itself
    };
    enum class Facing
    {
        Unknown,
        Back,
        Front,
        External,
    };
    QString id;         // stable across runs where the device allows (node name, camera name)
    QString name;       // for people
    QString target;     // what the source element is pointed at (node serial, camera name)
    QString devicePath; // the V4L2 device behind it, where known
    Backend backend = Backend::PipeWire;
    Facing facing = Facing::Unknown;
    QList<CameraFormat> formats;
};

// Which way to the camera, and which camera: the decisions of CameraSource::create, kept apart
// from the devices so they can be checked as a table.
class CameraChooser
{
public:
    enum class Route
    {
        Portal,       // the desktop portal hands out a PipeWire connection
        PipeWire,     // PipeWire nodes, directly
        LibCamera,    // libcamera's cameras without PipeWire
        QtMultimedia, // what Qt finds (V4L2)
        None,         // the "no camera" words
    };

    struct Situation
    {
        bool sandboxed = false;     // /.flatpak-info exists
        bool portalPresent = false; // org.freedesktop.portal.Camera answers IsCameraPresent
        bool portalHasCamera = false;
        int pipeWireCameras = 0;
        int libCameraCameras = 0;
        int qtCameras = 0;
    };

    // Portal (where it has a camera; in a sandbox the only way), then PipeWire, libcamera and
    // Qt Multimedia, the first with a camera.
    static Route route(const Situation& situation);
    // Fills the situation's PipeWire and libcamera counts from the cameras the device monitor
    // sees (its V4L2 devices are Qt Multimedia's, counted by Qt).
    static void countCameras(Situation* situation, const QList<CameraDeviceInfo>& monitored);

    // Index into `cameras` of the one to open: the one asked for (as find() finds it), else
    // the one remembered, else the first facing back, else the first; -1 for none.
    static int pick(const QList<CameraDeviceInfo>& cameras, const QString& asked,
                    const QString& remembered);
    // Index of the camera `wanted` names: its id, else its whole name in any case, else (with
    // `partOfName`) the first whose name holds it in any case; -1 for none or nothing wanted.
    static int find(const QList<CameraDeviceInfo>& cameras, const QString& wanted,
                    bool partOfName = true);

    // The facing a device's location property names ("back", "front", "external", or the
    // numbers libcamera uses: 0 front, 1 back, 2 external).
    static CameraDeviceInfo::Facing facingOf(const QString& location);

    static QString routeName(Route route);
};
