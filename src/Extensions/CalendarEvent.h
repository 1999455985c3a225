#pragma once

#include <QString>
#include <optional>

// An event from a poster or a ticket: an iCalendar VEVENT (RFC 5545), alone or inside a
// VCALENDAR. Times are given in ISO 8601's extended form as the event wrote them: in UTC
// ("2027-03-14T09:30:00Z"), floating ("2027-03-14T09:30:00"), as a date ("2027-03-14"), or
// as local time of `timeZone` (its TZID).
class CalendarEvent
{
public:
    // None for other texts and for an event without a readable start.
    static std::optional<CalendarEvent> parse(const QString& text);

    QString summary;
    QString start;
    QString end;
    QString timeZone;
    QString location;
    QString description;

    // Whether the start is a date without a time.
    bool isAllDay() const { return start.size() == 10; }
    // A calendar file holding just this event, for a calendar to import.
    QByteArray toICalendar() const;
};
