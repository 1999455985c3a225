#pragma once

#include "Platform/CalendarStore.h"

#include <QMutex>
#include <memory>

// The default calendar of Evolution Data Server, which GNOME Calendar and the phones running
// Phosh show. The service is reached on first use, not when the store is made.
class EdsCalendarStore : public CalendarStore
{
public:
    EdsCalendarStore();
    ~EdsCalendarStore() override;

    // Whether the session bus knows the calendar service (running, or started on demand).
    // Asks the bus only; starts nothing.
    static bool serviceAnswers();

    QString description() const override;
    bool add(const QByteArray& icalendar, QString* error) override;
    // Every event of the default calendar as iCalendar text, for tests and checks.
    QList<QByteArray> events(QString* error);

private:
    struct Private;
    std::unique_ptr<Private> d;
    QMutex m_mutex;
};
