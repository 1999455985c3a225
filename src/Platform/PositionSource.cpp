/*
 * Wraps a Qt position source, live or replayed from a log, and passes its valid fixes on as
 * one-element lists while updates are switched on. Without a source the object still works, but
 * delivers nothing.
 */
#include "Platform/PositionSource.h"

#include <QDebug>
#include <QFile>
#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>

std::unique_ptr<PositionSource> PositionSource::createDefault()
{
    const QString log = qEnvironmentVariable("GLIMMET_NMEA_LOG");
    if (!log.isEmpty()) {
        auto* nmea = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode);
        // As a child of the NMEA source, the file lives as long as the source that reads from it.
        auto* file = new QFile(log, nmea);
        if (file->open(QIODevice::ReadOnly))
            nmea->setDevice(file);
        else
            qWarning().noquote() << "Cannot read the NMEA log" << log;
        return std::make_unique<QtPositionSource>(nmea);
    }
    return std::make_unique<QtPositionSource>(QGeoPositionInfoSource::createDefaultSource(nullptr));
}

QtPositionSource::QtPositionSource(QGeoPositionInfoSource* source, QObject* parent)
    : PositionSource(parent)
    , m_source(source)
{
    if (!m_source)
        return;
    // Takes ownership: the raw pointer is deleted with this object's children, after the
    // destructor body has used it.
    m_source->setParent(this);
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this,
            [this](const QGeoPositionInfo& info) {
                // Drops fixes that the source delivers while updates are switched off here.
                if (m_updating && info.isValid())
                    emit positionsUpdated({info});
            });
}

QtPositionSource::~QtPositionSource()
{
    if (m_source)
        m_source->stopUpdates();
}

void QtPositionSource::startUpdates()
{
    // Set before the source starts, so a fix emitted during startUpdates is not dropped.
    m_updating = true;
    if (m_source)
        m_source->startUpdates();
}

void QtPositionSource::stopUpdates()
{
    m_updating = false;
    if (m_source)
        m_source->stopUpdates();
}
