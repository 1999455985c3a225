/*
 * Decides which way to open a camera and which camera to take, working on counts and lists that
 * the caller gathered, without touching a device. countCameras() fills part of the situation that
 * route() then weighs in a fixed order. pick() builds on find() for the names it is given and
 * falls back to the facing and the list order.
 */
#include "Platform/CameraChooser.h"

CameraChooser::Route CameraChooser::route(const Situation& situation)
{
    // A sandbox ends the choice here: with no portal camera the answer is None, even if
    // pipeWireCameras were 2.
    if (situation.sandboxed)
        return situation.portalPresent && situation.portalHasCamera ? Route::Portal : Route::None;
    if (situation.portalPresent && situation.portalHasCamera)
        return Route::Portal;
    if (situation.pipeWireCameras > 0)
        return Route::PipeWire;
    if (situation.libCameraCameras > 0)
        return Route::LibCamera;
    if (situation.qtCameras > 0)
        return Route::QtMultimedia;
    return Route::None;
}

void CameraChooser::countCameras(Situation* situation, const QList<CameraDeviceInfo>& monitored)
{
    // Reset first, so a situation used twice does not add up old counts. V4L2 entries raise
    // neither count.
    situation->pipeWireCameras = 0;
    situation->libCameraCameras = 0;
    for (const CameraDeviceInfo& camera : monitored) {
        if (camera.backend == CameraDeviceInfo::Backend::PipeWire)
            ++situation->pipeWireCameras;
        else if (camera.backend == CameraDeviceInfo::Backend::LibCamera)
            ++situation->libCameraCameras;
    }
}

int CameraChooser::find(const QList<CameraDeviceInfo>& cameras, const QString& wanted,
                        bool partOfName)
{
    if (wanted.isEmpty())
        return -1;
    // Each rule gets its own pass over the list, so a stronger match further down wins over a
    // weaker one before it. For "cam1", a second camera with that id is chosen over a first one
    // named "Cam1".
    for (int i = 0; i < cameras.size(); ++i) {
        if (cameras[i].id == wanted)
            return i;
    }
    for (int i = 0; i < cameras.size(); ++i) {
        if (cameras[i].name.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    // With partOfName false the loop ends before its first turn.
    for (int i = 0; partOfName && i < cameras.size(); ++i) {
        if (cameras[i].name.contains(wanted, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

int CameraChooser::pick(const QList<CameraDeviceInfo>& cameras, const QString& asked,
                        const QString& remembered)
{
    // An empty or unmatched name gives -1 and falls through to the next rule.
    if (const int i = find(cameras, asked); i >= 0)
        return i;
    // The setting holds an id: no guessing from parts of names.
    if (const int i = find(cameras, remembered, false); i >= 0)
        return i;
    for (int i = 0; i < cameras.size(); ++i) {
        if (cameras[i].facing == CameraDeviceInfo::Facing::Back)
            return i;
    }
    // No camera is known to face back: the first one serves, and an empty list gives -1.
    return cameras.isEmpty() ? -1 : 0;
}

CameraDeviceInfo::Facing CameraChooser::facingOf(const QString& location)
{
    // Spaces and case are dropped first, so " Back " counts as "back".
    const QString value = location.trimmed().toLower();
    if (value == QLatin1String("back") || value == QLatin1String("1"))
        return CameraDeviceInfo::Facing::Back;
    if (value == QLatin1String("front") || value == QLatin1String("0"))
        return CameraDeviceInfo::Facing::Front;
    if (value == QLatin1String("external") || value == QLatin1String("2"))
        return CameraDeviceInfo::Facing::External;
    return CameraDeviceInfo::Facing::Unknown;
}

QString CameraChooser::routeName(Route route)
{
    switch (route) {
    case Route::Portal:
        return QStringLiteral("portal");
    case Route::PipeWire:
        return QStringLiteral("pipewire");
    case Route::LibCamera:
        return QStringLiteral("libcamera");
    case Route::QtMultimedia:
        return QStringLiteral("qt");
    case Route::None:
        break;
    }
    return QStringLiteral("none");
}
