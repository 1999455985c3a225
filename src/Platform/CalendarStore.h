#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QObject;

// The user's calendar, when the desktop has one Glimmet can write to (Evolution Data Server,
// the calendar of GNOME and Phosh). Events travel as iCalendar text.
//
// add() blocks while the calendar works; screens call it through addInBackground().
class CalendarStore
{
public:
    virtual ~CalendarStore() = default;

    // The calendar's name, for messages ("Personal"…).
    virtual QString description() const = 0;
    // Adds the VEVENT of `icalendar` (alone or in a VCALENDAR) as a new event. False with a
    // message when the calendar refuses it.
    virtual bool add(const QByteArray& icalendar, QString* error) = 0;

    // The desktop's calendar, or none when the session has no calendar service.
    static CalendarStore* shared();
    // Tests: replaces the shared calendar (none: there is no calendar).
    static void setShared(std::unique_ptr<CalendarStore> store);

    // add() of `store` on a worker thread; the answer arrives on the thread of `context`, and
    // not at all once `context` is gone.
    using AddDone = std::function<void(bool added, const QString& error)>;
    static void addInBackground(CalendarStore* store, const QByteArray& icalendar, QObject* context,
                                AddDone done);
};
