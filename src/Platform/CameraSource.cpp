#include "Platform/CameraSource.h"

#include "Platform/CameraChooser.h"
#include "Platform/CameraPortal.h"
#include "Platform/FileCameraSource.h"
#include "Platform/GstCameraMonitor.h"
#include "Platform/GstCameraSource.h"
#include "Platform/QtCameraSource.h"

#include <QDebug>
#include <QMediaDevices>

bool CameraSource::selectCamera(const QString& id, QString* error)
{
    if (error)
        *error = QStringLiteral("no camera %1 to switch to").arg(id);
    return false;
}

std::unique_ptr<CameraSource> CameraSource::createDefault()
{
    return create(QString());
}

std::unique_ptr<CameraSource> CameraSource::create(const QString& nameOrEmpty)
{
    const QString file = qEnvironmentVariable("GLIMMET_CAMERA");
    if (!file.isEmpty())
        return std::make_unique<FileCameraSource>(file);

    CameraChooser::Situation situation;
    situation.sandboxed = CameraPortal::sandboxed();
    situation.portalPresent = CameraPortal::isPresent(&situation.portalHasCamera);
    std::unique_ptr<GstCameraSource> direct;
    if (!situation.sandboxed && !(situation.portalPresent && situation.portalHasCamera) &&
        GstCameraMonitor::initialise()) {
        direct = std::make_unique<GstCameraSource>(GstCameraSource::Mode::Direct, nameOrEmpty);
        // The source shows PipeWire's nodes where there are any, else libcamera's cameras.
        if (direct->hasDevice())
            situation.pipeWireCameras = int(direct->cameras().size());
    }
    if (!situation.sandboxed && situation.pipeWireCameras == 0)
        situation.qtCameras = int(QMediaDevices::videoInputs().size());

    const CameraChooser::Route route = CameraChooser::route(situation);
    qInfo().noquote() << QStringLiteral("Camera: %1").arg(CameraChooser::routeName(route));
    switch (route) {
    case CameraChooser::Route::Portal:
        return std::make_unique<GstCameraSource>(GstCameraSource::Mode::Portal, nameOrEmpty);
    case CameraChooser::Route::PipeWire:
    case CameraChooser::Route::LibCamera:
        return direct;
    case CameraChooser::Route::QtMultimedia: {
        if (!nameOrEmpty.isEmpty()) {
            for (const QCameraDevice& device : QMediaDevices::videoInputs()) {
                if (QString::fromUtf8(device.id()) == nameOrEmpty ||
                    device.description().compare(nameOrEmpty, Qt::CaseInsensitive) == 0)
                    return std::make_unique<QtCameraSource>(device);
            }
        }
        return std::make_unique<QtCameraSource>(QtCameraSource::preferredDevice());
    }
    case CameraChooser::Route::None:
        break;
    }
    // No camera: the monitor keeps watching, and the scanner hears when one appears.
    if (direct)
        return direct;
    return std::make_unique<QtCameraSource>(QCameraDevice());
}
