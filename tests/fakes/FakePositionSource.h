#pragma once

#include "Platform/PositionSource.h"

#include <QGeoCoordinate>

// Positions delivered when the test says so (only while updating, as a real source).
class FakePositionSource : public PositionSource
{
public:
    using PositionSource::PositionSource;

    int starts = 0;

    void startUpdates() override
    {
        ++starts;
        m_updating = true;
    }
    void stopUpdates() override { m_updating = false; }
    bool isUpdating() const override { return m_updating; }

    void deliver(double lat, double lon)
    {
        if (m_updating)
            emit positionsUpdated(
                {QGeoPositionInfo(QGeoCoordinate(lat, lon), QDateTime::currentDateTimeUtc())});
    }

private:
    bool m_updating = false;
};
