/*
 * Runs a camera through a capture session that feeds a video sink, and switches a torch. The sink
 * exists from construction, while the camera, session and LED appear in open. start and stop may
 * come earlier: the wish to run is remembered, and open acts on it.
 */
#include "Platform/QtCameraSource.h"

#include "Platform/LedTorch.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoSink>

QCameraDevice QtCameraSource::preferredDevice()
{
    const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
    for (const QCameraDevice& device : devices) {
        if (device.position() == QCameraDevice::BackFace)
            return device;
    }
    const QCameraDevice fallback = QMediaDevices::defaultVideoInput();
    // The default device is null when the system has none to offer; the first of the list is then
    // the last resort before a null device.
    if (!fallback.isNull())
        return fallback;
    return devices.isEmpty() ? QCameraDevice() : devices.first();
}

QtCameraSource::QtCameraSource(const QCameraDevice& device, QObject* parent)
    : CameraSource(parent)
    , m_device(device)
    , m_sink(new QVideoSink(this))
{}

QtCameraSource::~QtCameraSource()
{
    if (m_camera)
        m_camera->stop();
}

bool QtCameraSource::open(QString* error)
{
    if (m_camera)
        return true;
    if (m_device.isNull()) {
        if (error)
            *error = tr("No camera device");
        return false;
    }
    // Held locally until the error check has passed, so a failed open leaves m_camera empty and a
    // later open tries afresh.
    auto camera = std::make_unique<QCamera>(m_device);
    if (camera->error() != QCamera::NoError) {
        if (error)
            *error = camera->errorString();
        return false;
    }
    connect(camera.get(), &QCamera::errorOccurred, this,
            [this](QCamera::Error, const QString& message) { emit errorOccurred(message); });
    // The session refers to the camera and sink without owning them. m_session is declared after
    // m_camera and is therefore destroyed before it.
    m_session = std::make_unique<QMediaCaptureSession>();
    m_session->setCamera(camera.get());
    m_session->setVideoSink(m_sink);
    m_camera = std::move(camera);
    auto led = std::make_unique<LedTorch>();
    // Whether m_led is kept here decides the torch's path from now on: hasTorch and setTorch
    // prefer it over the camera's own light.
    if (led->isAvailable())
        m_led = std::move(led);
    // A session started before the device was ready starts now.
    if (m_wantsRunning)
        m_camera->start();
    return true;
}

void QtCameraSource::start()
{
    m_wantsRunning = true;
    if (m_camera)
        m_camera->start();
}

void QtCameraSource::stop()
{
    m_wantsRunning = false;
    // The LED is separate from the camera, so stopping the camera would not turn it off.
    if (m_led && m_led->isOn())
        m_led->set(false, nullptr);
    if (m_camera)
        m_camera->stop();
}

bool QtCameraSource::isRunning() const
{
    // Reports the camera's state, not the wish to run: after start() without open() this is false.
    return m_camera && m_camera->isActive();
}

bool QtCameraSource::hasTorch() const
{
    if (m_led)
        return true;
    return m_camera && m_camera->isTorchModeSupported(QCamera::TorchOn);
}

bool QtCameraSource::setTorch(bool on, QString* error)
{
    if (m_led)
        return m_led->set(on, error);
    // This condition applies to the camera's own light only; the LED above can be switched with
    // the camera stopped.
    if (!m_camera || !m_camera->isActive()) {
        if (error)
            *error = tr("the camera is not running");
        return false;
    }
    m_camera->setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
    return true;
}
