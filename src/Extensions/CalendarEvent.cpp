/*
 * Turns the text of an iCalendar event into a CalendarEvent and writes one back out as a calendar
 * file. Parsing first splits the text into unfolded content lines, then walks them once, tracking
 * whether it is inside the event and how deep in nested components. Times are normalised to
 * extended ISO 8601 on the way in, and both directions rely on that form: a length of 10 means a
 * date alone, a final "Z" means UTC. Writing strips the separators again and escapes the free text
 * that parsing unescaped.
 */
#include "Extensions/CalendarEvent.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>
#include <QUuid>

namespace {

struct ContentLine
{
    QString name;       // in capitals
    QString parameters; // ";TZID=Europe/Berlin;VALUE=DATE" as written
    QString value;
};

// The text's content lines, folded lines joined again (a line starting with a space or a tab
// continues the one before).
QList<ContentLine> contentLines(const QString& text)
{
    // Works in two passes, since a fold may fall anywhere, even inside a name or a quoted
    // parameter; only whole lines can be searched for their colon.
    QList<ContentLine> lines;
    QStringList unfolded;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // The first line has nothing to continue, and the emptiness test must come before front().
        // Only one leading character is dropped, so "SUMMARY:Jazz" followed by "  night" gives
        // "SUMMARY:Jazz night".
        if (!unfolded.isEmpty() && !line.isEmpty() &&
            (line.front() == QLatin1Char(' ') || line.front() == QLatin1Char('\t')))
            unfolded.last() += line.mid(1);
        else
            unfolded.append(line);
    }
    for (const QString& line : std::as_const(unfolded)) {
        // The name ends at the first ";" or ":"; a parameter value may be quoted and hold
        // either.
        qsizetype colon = -1;
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line.at(i) == QLatin1Char('"'))
                quoted = !quoted;
            else if (line.at(i) == QLatin1Char(':') && !quoted) {
                colon = i;
                break;
            }
        }
        // Lines without a colon outside quotes, or with nothing before it, are skipped rather than
        // failing the whole text.
        if (colon <= 0)
            continue;
        const QString head = line.left(colon);
        const qsizetype semicolon = head.indexOf(QLatin1Char(';'));
        // With no semicolon the index is -1, for which left() returns the whole head, so "DTSTART"
        // passes through intact and its parameters stay empty.
        lines.append({head.left(semicolon).trimmed().toUpper(),
                      semicolon < 0 ? QString() : head.mid(semicolon), line.mid(colon + 1)});
    }
    return lines;
}

QString unescaped(QStringView value)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // Consumes the backslash and the character after it together, so an escaped backslash
        // followed by "n" stays a backslash and an "n" instead of becoming a line break. A lone
        // backslash at the very end is kept as it is.
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value.at(++i);
            result += (next == QLatin1Char('n') || next == QLatin1Char('N')) ? QChar(u'\n') : next;
        } else {
            result += c;
        }
    }
    return result.trimmed();
}

// The value of the first parameter with this name, in any case and without its surrounding quotes:
// ";TZID=Europe/Berlin" gives "Europe/Berlin" for "TZID". Empty when there is none.
QString parameter(const QString& parameters, QLatin1String name)
{
    for (const QString& part : parameters.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        if (equals > 0 && part.left(equals).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            QString value = part.mid(equals + 1).trimmed();
            if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) &&
                value.endsWith(QLatin1Char('"')))
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

// A DATE or DATE-TIME value in ISO 8601's extended form, or empty when it is neither. The
// basic form of iCalendar ("20080504T123456Z") and the extended one some generators write
// are both read.
QString isoTime(const QString& value)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{4})-?(\d{2})-?(\d{2})(?:T(\d{2}):?(\d{2})(?::?(\d{2}))?(Z)?)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(value.trimmed());
    if (!match.hasMatch())
        return {};
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    if (!date.isValid())
        return {};
    QString result = date.toString(Qt::ISODate);
    // A date alone ends here with exactly ten characters, the length isAllDay() and toICalendar()
    // recognise it by.
    if (!match.hasCaptured(4))
        return result;
    const int seconds = match.hasCaptured(6) ? match.captured(6).toInt() : 0;
    // A leap second (":60") is a valid iCalendar time QTime does not take.
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), std::min(seconds, 59));
    // QTime checked the clamped seconds, so 61 and above must be refused separately. The text
    // below is built from the seconds as written: "20161231T235960Z" becomes
    // "2016-12-31T23:59:60Z".
    if (!time.isValid() || seconds > 60)
        return {};
    result += QStringLiteral("T%1:%2:%3")
                  .arg(match.captured(4), match.captured(5))
                  .arg(seconds, 2, 10, QLatin1Char('0'));
    if (match.hasCaptured(7))
        result += QLatin1Char('Z');
    return result;
}

QString escaped(const QString& text)
{
    QString result = text;
    // Backslashes go first; later, this would double the ones the other replacements insert, and
    // "a,b" would come out with two backslashes before its comma.
    result.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    result.replace(QLatin1Char(';'), QLatin1String("\\;"));
    result.replace(QLatin1Char(','), QLatin1String("\\,"));
    result.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return result;
}

// "2027-03-14T09:30:00Z" → "20270314T093000Z".
QString basicForm(const QString& iso)
{
    QString result = iso;
    result.remove(QLatin1Char('-'));
    result.remove(QLatin1Char(':'));
    return result;
}

} // namespace

std::optional<CalendarEvent> CalendarEvent::parse(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(QLatin1String("BEGIN:VEVENT"), Qt::CaseInsensitive) &&
        !trimmed.startsWith(QLatin1String("BEGIN:VCALENDAR"), Qt::CaseInsensitive))
        return std::nullopt;

    CalendarEvent event;
    bool inEvent = false;
    bool ended = false;
    bool haveStart = false;
    int nested = 0; // components inside the event (VALARM): their properties are theirs
    for (const ContentLine& line : contentLines(trimmed)) {
        // Upper-cased only for comparing component names; the properties below read line.value,
        // which keeps its case.
        const QString value = line.value.trimmed().toUpper();
        if (!inEvent) {
            if (line.name == QLatin1String("BEGIN") && value == QLatin1String("VEVENT"))
                inEvent = true;
            // Everything before the event is passed over, including a preceding VTIMEZONE, whose
            // own DTSTART must not be taken for the event's.
            continue;
        }
        if (line.name == QLatin1String("BEGIN")) {
            ++nested;
            continue;
        }
        if (line.name == QLatin1String("END")) {
            if (nested > 0) {
                --nested;
                continue;
            }
            // Only an END at depth zero gets here. The loop stops at it, so of several events just
            // the first is read, and a text cut off before it leaves `ended` false.
            ended = value == QLatin1String("VEVENT");
            break;
        }
        if (nested > 0)
            continue;
        if (line.name == QLatin1String("SUMMARY")) {
            event.summary = unescaped(line.value);
        } else if (line.name == QLatin1String("LOCATION")) {
            event.location = unescaped(line.value);
        } else if (line.name == QLatin1String("DESCRIPTION")) {
            event.description = unescaped(line.value);
        } else if (line.name == QLatin1String("DTSTART")) {
            event.start = isoTime(line.value);
            // Follows the latest DTSTART, so an unreadable one makes parse() return nothing. An
            // unreadable DTEND merely leaves the end empty.
            haveStart = !event.start.isEmpty();
            if (!event.start.endsWith(QLatin1Char('Z')))
                event.timeZone = parameter(line.parameters, QLatin1String("TZID"));
        } else if (line.name == QLatin1String("DTEND")) {
            event.end = isoTime(line.value);
        }
    }
    if (!ended || !haveStart)
        return std::nullopt;
    // A date has no time of day for a zone to apply to.
    if (event.isAllDay())
        event.timeZone.clear();
    return event;
}

QByteArray CalendarEvent::toICalendar() const
{
    const auto time = [this](QLatin1String name, const QString& iso) {
        // The order of the tests matters: a date takes no zone, and a UTC time must not carry a
        // TZID, so only local times reach that branch. Without a zone they are written floating.
        if (iso.size() == 10)
            return name + QStringLiteral(";VALUE=DATE:") + basicForm(iso);
        if (!timeZone.isEmpty() && !iso.endsWith(QLatin1Char('Z')))
            return name + QStringLiteral(";TZID=") + timeZone + QLatin1Char(':') + basicForm(iso);
        return name + QLatin1Char(':') + basicForm(iso);
    };
    QStringList lines{QStringLiteral("BEGIN:VCALENDAR"),
                      QStringLiteral("VERSION:2.0"),
                      QStringLiteral("PRODID:-//Glimmet//Glimmet//EN"),
                      QStringLiteral("BEGIN:VEVENT"),
                      QStringLiteral("UID:") + QUuid::createUuid().toString(QUuid::WithoutBraces),
                      QStringLiteral("DTSTAMP:") + QDateTime::currentDateTimeUtc().toString(
                                                       QStringLiteral("yyyyMMddTHHmmssZ")),
                      time(QLatin1String("DTSTART"), start)};
    if (!end.isEmpty())
        lines.append(time(QLatin1String("DTEND"), end));
    if (!summary.isEmpty())
        lines.append(QStringLiteral("SUMMARY:") + escaped(summary));
    if (!location.isEmpty())
        lines.append(QStringLiteral("LOCATION:") + escaped(location));
    if (!description.isEmpty())
        lines.append(QStringLiteral("DESCRIPTION:") + escaped(description));
    lines.append(QStringLiteral("END:VEVENT"));
    lines.append(QStringLiteral("END:VCALENDAR"));
    // iCalendar ends every line with CR LF, the last one included, which join() alone would leave
    // off.
    return (lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toUtf8();
}
