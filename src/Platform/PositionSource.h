#pragma once

#include <QGeoPositionInfo>
#include <QList>
#include <QObject>
#include <memory>

class QGeoPositionInfoSource;

// The device's position: the system's positioning service (GeoClue2 on Linux), or a recorded
// NMEA log replayed in its own time when GLIMMET_NMEA_LOG names one (tests, demonstrations).
// Updates arrive on the main thread.
class PositionSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void startUpdates() = 0;
    virtual void stopUpdates() = 0;
    virtual bool isUpdating() const = 0;

    static std::unique_ptr<PositionSource> createDefault();

signals:
    void positionsUpdated(const QList<QGeoPositionInfo>& positions);
};

// A PositionSource over one of Qt's position sources (none: a source that never delivers).
class QtPositionSource : public PositionSource
{
    Q_OBJECT
public:
    explicit QtPositionSource(QGeoPositionInfoSource* source, QObject* parent = nullptr);
    ~QtPositionSource() override;

    void startUpdates() override;
    void stopUpdates() override;
    bool isUpdating() const override { return m_updating; }

private:
    QGeoPositionInfoSource* m_source;
    bool m_updating = false;
};
