#include "Platform/CameraSource.h"

#include "Platform/FileCameraSource.h"
#include "Platform/QtCameraSource.h"

std::unique_ptr<CameraSource> CameraSource::createDefault()
{
    const QString file = qEnvironmentVariable("GLIMMET_CAMERA");
    if (!file.isEmpty())
        return std::make_unique<FileCameraSource>(file);
    return std::make_unique<QtCameraSource>(QtCameraSource::preferredDevice());
}
