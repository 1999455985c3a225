#pragma once

#include "Platform/CalendarStore.h"

#include <QList>
#include <QMutex>

// A calendar in memory: keeps every event added, or refuses them all with a message. Added to
// from a worker thread, read by the test once the page has its answer.
class FakeCalendarStore : public CalendarStore
{
public:
    QString refusal; // non-empty: add() fails with this message

    QString description() const override { return QStringLiteral("test calendar"); }
    bool add(const QByteArray& icalendar, QString* error) override
    {
        if (!refusal.isEmpty()) {
            if (error)
                *error = refusal;
            return false;
        }
        QMutexLocker lock(&m_mutex);
        m_added << icalendar;
        return true;
    }
    QList<QByteArray> added()
    {
        QMutexLocker lock(&m_mutex);
        return m_added;
    }

private:
    QMutex m_mutex;
    QList<QByteArray> m_added;
};
