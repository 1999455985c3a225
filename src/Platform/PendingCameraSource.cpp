/*
 * Stands in front of a camera that is not known yet and forwards to it once it is. The constructor
 * asks the portal; onAnswer() then creates the real camera, ties its signals to this object's and
 * emits camerasChanged. Until then the methods find m_camera empty and fall back: no device, not
 * running, an error text or a sink without frames. Nothing asked before the answer is remembered,
 * so a start() or a frame receiver has to be given again afterwards.
 */
#include "Platform/PendingCameraSource.h"

#include "Platform/CameraPortal.h"

#include <QVideoSink>

PendingCameraSource::PendingCameraSource(QObject* parent)
    : CameraSource(parent)
    , m_sink(new QVideoSink(this))
{
    CameraPortal::askPresence(
        this, [this](bool present, bool hasCamera) { onAnswer(present, hasCamera); });
}

PendingCameraSource::~PendingCameraSource() = default;

void PendingCameraSource::onAnswer(bool present, bool hasCamera)
{
    m_camera = CameraSource::create(QString(), nullptr, present, hasCamera);
    // Signal to signal, so whoever connected to this object before the answer hears the real
    // camera without connecting again.
    connect(m_camera.get(), &CameraSource::errorOccurred, this, &CameraSource::errorOccurred);
    connect(m_camera.get(), &CameraSource::camerasChanged, this, &CameraSource::camerasChanged);
    connect(m_camera.get(), &CameraSource::accessDenied, this, &CameraSource::accessDenied);
    // Emitted last: a listener that queries this object from its slot already finds m_camera set
    // and its signals connected.
    emit camerasChanged();
}

bool PendingCameraSource::hasDevice() const
{
    return m_camera && m_camera->hasDevice();
}

QString PendingCameraSource::description() const
{
    return m_camera ? m_camera->description() : QString();
}

bool PendingCameraSource::open(QString* error)
{
    if (m_camera)
        return m_camera->open(error);
    if (error)
        *error = QStringLiteral("still looking for a camera");
    return false;
}

void PendingCameraSource::start()
{
    if (m_camera)
        m_camera->start();
}

void PendingCameraSource::stop()
{
    if (m_camera)
        m_camera->stop();
}

bool PendingCameraSource::isRunning() const
{
    return m_camera && m_camera->isRunning();
}

bool PendingCameraSource::hasTorch() const
{
    return m_camera && m_camera->hasTorch();
}

bool PendingCameraSource::setTorch(bool on, QString* error)
{
    if (m_camera)
        return m_camera->setTorch(on, error);
    if (error)
        *error = QStringLiteral("the camera is not open");
    return false;
}

QVideoSink* PendingCameraSource::videoSink() const
{
    // The sink changes with the answer: a pointer taken earlier stays valid but gets no frames, so
    // it has to be fetched again after camerasChanged.
    return m_camera ? m_camera->videoSink() : m_sink;
}

FrameMailbox* PendingCameraSource::previewFrames()
{
    return m_camera ? m_camera->previewFrames() : CameraSource::previewFrames();
}

bool PendingCameraSource::setFrameReceiver(FrameReceiver receiver)
{
    return m_camera && m_camera->setFrameReceiver(std::move(receiver));
}

QList<CameraSource::Camera> PendingCameraSource::cameras() const
{
    return m_camera ? m_camera->cameras() : QList<Camera>();
}

QString PendingCameraSource::currentCamera() const
{
    return m_camera ? m_camera->currentCamera() : QString();
}

bool PendingCameraSource::selectCamera(const QString& id, QString* error)
{
    if (m_camera)
        return m_camera->selectCamera(id, error);
    return CameraSource::selectCamera(id, error);
}

QString PendingCameraSource::backendName() const
{
    return m_camera ? m_camera->backendName() : QStringLiteral("looking");
}
