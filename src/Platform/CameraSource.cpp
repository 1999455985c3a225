/*
 * Builds the camera source that fits the machine and supplies defaults for what a source may leave
 * out. A file named in GLIMMET_CAMERA comes before any device. Otherwise create() asks the portal,
 * waiting for it, and hands the answer to the overload that gathers the situation, lets
 * CameraChooser name a route and constructs the source for it; createWithoutWaiting() returns a
 * pending source instead. previewFrames() adds a mailbox, made on first use, that receives the
 * sink's frames.
 */
#include "Platform/CameraSource.h"

#include "Platform/CameraChooser.h"
#include "Platform/CameraPortal.h"
#include "Platform/FileCameraSource.h"
#include "Platform/FrameMailbox.h"
#include "Platform/GstCameraMonitor.h"
#include "Platform/GstCameraSource.h"
#include "Platform/PendingCameraSource.h"
#include "Platform/QtCameraSource.h"

#include <QDebug>
#include <QMediaDevices>
#include <QVideoSink>

// The default for sources that cannot switch: it refuses, with a message where the caller wants
// one.
bool CameraSource::selectCamera(const QString& id, QString* error)
{
    if (error)
        *error = QStringLiteral("no camera %1 to switch to").arg(id);
    return false;
}

// By default no receiver is taken, and false tells the caller so.
bool CameraSource::setFrameReceiver(FrameReceiver)
{
    return false;
}

FrameMailbox* CameraSource::previewFrames()
{
    // Made once: later calls return the same mailbox and do not connect the sink a second time. A
    // source without a sink still gets a mailbox, but nothing is posted to it from here.
    if (!m_previewFrames) {
        m_previewFrames = new FrameMailbox(this);
        // Direct, on the thread that delivers: the mailbox (the source's, as the sink is)
        // outlives every frame the sink hands out.
        if (QVideoSink* sink = videoSink())
            connect(sink, &QVideoSink::videoFrameChanged, m_previewFrames, &FrameMailbox::post,
                    Qt::DirectConnection);
    }
    return m_previewFrames;
}

std::unique_ptr<CameraSource> CameraSource::createDefault()
{
    return create(QString());
}

namespace {

// What a name asked for does not match: the cameras there are, for the message.
QString noneMatches(const QList<CameraDeviceInfo>& cameras)
{
    if (cameras.isEmpty())
        return QStringLiteral("no camera found");
    QStringList names;
    for (const CameraDeviceInfo& camera : cameras)
        names.append(camera.name);
    return QStringLiteral("no camera matches; there are: ") + names.join(QStringLiteral(", "));
}

} // namespace

std::unique_ptr<CameraSource> CameraSource::create(const QString& nameOrEmpty, QString* why)
{
    // Looked at before the portal, whose answer could take seconds and would not matter for a
    // file.
    if (const QString file = qEnvironmentVariable("GLIMMET_CAMERA"); !file.isEmpty())
        return std::make_unique<FileCameraSource>(file);
    bool hasCamera = false;
    const bool present = CameraPortal::isPresent(&hasCamera);
    return create(nameOrEmpty, why, present, hasCamera);
}

std::unique_ptr<CameraSource> CameraSource::createWithoutWaiting()
{
    if (const QString file = qEnvironmentVariable("GLIMMET_CAMERA"); !file.isEmpty())
        return std::make_unique<FileCameraSource>(file);
    return std::make_unique<PendingCameraSource>();
}

std::unique_ptr<CameraSource> CameraSource::create(const QString& nameOrEmpty, QString* why,
                                                   bool portalPresent, bool portalHasCamera)
{
    // Checked here as well, because this overload can be entered directly with the portal's answer
    // already known.
    const QString file = qEnvironmentVariable("GLIMMET_CAMERA");
    if (!file.isEmpty())
        return std::make_unique<FileCameraSource>(file);

    CameraChooser::Situation situation;
    situation.sandboxed = CameraPortal::sandboxed();
    situation.portalPresent = portalPresent;
    situation.portalHasCamera = portalHasCamera;
    std::unique_ptr<GstCameraSource> direct;
    // The device monitor is started just where its cameras could decide the route. In a sandbox,
    // or when the portal has a camera, direct stays null and both monitor counts stay 0.
    if (!situation.sandboxed && !(situation.portalPresent && situation.portalHasCamera) &&
        GstCameraMonitor::initialise()) {
        direct = std::make_unique<GstCameraSource>(GstCameraSource::Mode::Direct, nameOrEmpty);
        // The source shows PipeWire's nodes where there are any, else libcamera's cameras.
        CameraChooser::countCameras(&situation, direct->monitoredCameras());
    }
    QList<CameraDeviceInfo> qtCameras;
    // Qt is asked when the monitor counted nothing, since either of its counts would win over Qt's
    // in route().
    if (!situation.sandboxed && situation.pipeWireCameras == 0 && situation.libCameraCameras == 0) {
        for (const QCameraDevice& device : QMediaDevices::videoInputs()) {
            CameraDeviceInfo camera;
            camera.id = QString::fromUtf8(device.id());
            camera.name = device.description();
            qtCameras.append(camera);
        }
        situation.qtCameras = int(qtCameras.size());
    }

    const CameraChooser::Route route = CameraChooser::route(situation);
    qInfo().noquote() << QStringLiteral("Camera: %1").arg(CameraChooser::routeName(route));
    // A name that matches nothing is an error only for a caller that can receive the reason.
    // Without why, the source falls back to a camera of its own choice or to none.
    const bool strict = why && !nameOrEmpty.isEmpty();
    switch (route) {
    // The name is passed on without being matched here.
    case CameraChooser::Route::Portal:
        return std::make_unique<GstCameraSource>(GstCameraSource::Mode::Portal, nameOrEmpty,
                                                 situation.portalHasCamera);
    case CameraChooser::Route::PipeWire:
    // Reached with a count above 0, which comes from direct's own cameras, so direct is set here.
    case CameraChooser::Route::LibCamera: {
        // Copied into the chooser's type so that find() applies the same rules as elsewhere; id
        // and name are all it reads.
        QList<CameraDeviceInfo> cameras;
        for (const Camera& camera : direct->cameras()) {
            cameras.append(CameraDeviceInfo());
            cameras.last().id = camera.id;
            cameras.last().name = camera.name;
        }
        if (strict && CameraChooser::find(cameras, nameOrEmpty) < 0) {
            *why = noneMatches(cameras);
            return nullptr;
        }
        return direct;
    }
    case CameraChooser::Route::QtMultimedia: {
        const int index = CameraChooser::find(qtCameras, nameOrEmpty);
        // The index counts in the order of videoInputs(), which qtCameras was filled in; value()
        // gives a null device if the list has become shorter.
        if (index >= 0)
            return std::make_unique<QtCameraSource>(QMediaDevices::videoInputs().value(index));
        if (strict) {
            *why = noneMatches(qtCameras);
            return nullptr;
        }
        return std::make_unique<QtCameraSource>(QtCameraSource::preferredDevice());
    }
    case CameraChooser::Route::None:
        break;
    }
    // With no route there is nothing to match, so a named camera is reported as "no camera found".
    if (strict) {
        *why = noneMatches({});
        return nullptr;
    }
    // No camera: the monitor keeps watching, and the scanner hears when one appears.
    if (direct)
        return direct;
    // A source on a null device, so a caller that is not strict gets an object even without a
    // camera.
    return std::make_unique<QtCameraSource>(QCameraDevice());
}
