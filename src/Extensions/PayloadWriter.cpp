/*
 * Builds the text of a code from fields a user has filled in, and refuses fields that do not fit.
 * Each public function checks and cleans its input with the helpers at the top, then either joins
 * the text itself (tel, event, wifi) or fills a message or point object and returns its url(). A
 * refusal goes through failure(), which stores a translated message and returns none. No state is
 * kept between calls.
 */
#include "Extensions/PayloadWriter.h"

#include "Extensions/CalendarEvent.h"
#include "Extensions/EmailMessage.h"
#include "Extensions/GeoPoint.h"
#include "Extensions/LinkDetector.h"
#include "Extensions/TelLink.h"
#include "Extensions/TextMessage.h"
#include "Platform/Strings.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Lets a caller report and leave in one return statement. `error` may be null when the caller does
// not want the reason.
std::optional<QString> failure(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return std::nullopt;
}

// A number a dialer takes: digits with the usual separators, spaces left out.
std::optional<QString> phoneNumber(const QString& text)
{
    QString number = text.trimmed();
    number.remove(QLatin1Char(' '));
    // An optional plus may stand at the front, and at least one digit must appear among the
    // separators. "+49 (30) 123-45" becomes "+49(30)123-45", while "+()" is refused for lack of a
    // digit.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\+?[0-9()\-.*#]*[0-9][0-9()\-.*#]*$)"));
    if (!pattern.match(number).hasMatch())
        return std::nullopt;
    return number;
}

// The time in iCalendar's basic form, or none; `*date` tells a date from a date and time.
std::optional<QString> icalTime(const QString& text, bool* date)
{
    const QString trimmed = text.trimmed();
    // The length test keeps a date followed by a time out of this branch. "2027-03-14" becomes
    // "20270314".
    if (const QDate day = QDate::fromString(trimmed, Qt::ISODate);
        day.isValid() && trimmed.size() == 10) {
        *date = true;
        return day.toString(QStringLiteral("yyyyMMdd"));
    }
    *date = false;
    // The Z is set aside so that one pattern serves both forms, and is put back at the end as a
    // capital. The time is not converted: "2027-03-14T09:30z" becomes "20270314T093000Z", with the
    // missing seconds written as 00.
    const bool utc = trimmed.endsWith(QLatin1Char('Z'), Qt::CaseInsensitive);
    const QString local = utc ? trimmed.chopped(1) : trimmed;
    // The pattern fixes the shape, so an offset such as "+01:00" is refused here. It does not
    // check ranges: a month 13 gets through and is stopped by isValid() below.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(:\d{2})?$)"));
    if (!pattern.match(local).hasMatch())
        return std::nullopt;
    const QDateTime time = QDateTime::fromString(local, Qt::ISODate);
    if (!time.isValid())
        return std::nullopt;
    return time.toString(QStringLiteral("yyyyMMddTHHmmss")) +
           (utc ? QStringLiteral("Z") : QString());
}

QString icalEscaped(const QString& text)
{
    QString result = text;
    // Backslashes must be doubled first, or those added by the later replacements would be doubled
    // too. In the same way CR LF goes before the lone LF, so that no CR is left behind.
    result.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    result.replace(QLatin1Char(';'), QLatin1String("\\;"));
    result.replace(QLatin1Char(','), QLatin1String("\\,"));
    result.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    result.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return result;
}

// Works in a single pass over the input, so a backslash it adds is not escaped again. The name
// "my;net" becomes "my\;net"; without that, the semicolon would end the field early.
QString wifiEscaped(const QString& text)
{
    QString result;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char(',') ||
            c == QLatin1Char(':') || c == QLatin1Char('"'))
            result += QLatin1Char('\\');
        result += c;
    }
    return result;
}

} // namespace

std::optional<QString> PayloadWriter::tel(const QString& number, QString* error)
{
    const auto digits = phoneNumber(number);
    // The message quotes the number as it was typed, not the cleaned form.
    if (!digits)
        return failure(error, Strings::text("msg_bad_phone").arg(number));
    return QStringLiteral("tel:") + *digits;
}

std::optional<QString> PayloadWriter::email(const QString& to, const QString& subject,
                                            const QString& body, QString* error)
{
    EmailMessage message;
    for (const QString& address : to.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = address.trimmed();
        // The detector finds an address anywhere in a text, so the match must also be as long as
        // the whole entry. Otherwise an address with other words around it would pass.
        const auto link = LinkDetector::first(trimmed);
        if (!link || link->kind != LinkMatch::Kind::email || link->length != trimmed.size())
            return failure(error, Strings::text("msg_bad_email").arg(trimmed));
        message.to.append(trimmed);
    }
    // An empty `to`, or one made of commas alone, yields no parts, so the loop has nothing to
    // refuse and this test has to.
    if (message.to.isEmpty())
        return failure(error, Strings::text("msg_bad_email").arg(to));
    message.subject = subject.trimmed();
    message.body = body.trimmed();
    return message.url();
}

std::optional<QString> PayloadWriter::sms(const QString& number, const QString& body,
                                          QString* error)
{
    const auto digits = phoneNumber(number);
    if (!digits)
        return failure(error, Strings::text("msg_bad_phone").arg(number));
    TextMessage message;
    message.number = *digits;
    message.body = body.trimmed();
    return message.url();
}

std::optional<QString> PayloadWriter::geo(const QString& place, QString* error)
{
    const QStringList parts = place.split(QLatin1Char(','));
    // Both flags start as false, so a place that does not have exactly two parts meets the same
    // refusal as one with a bad number. A decimal comma fails this way: "52,5,13,4" splits into
    // four parts.
    bool latitudeOk = false, longitudeOk = false;
    GeoPoint point;
    if (parts.size() == 2) {
        point.latitude = parts.at(0).trimmed().toDouble(&latitudeOk);
        point.longitude = parts.at(1).trimmed().toDouble(&longitudeOk);
    }
    if (!latitudeOk || !longitudeOk || std::abs(point.latitude) > 90 ||
        std::abs(point.longitude) > 180)
        return failure(error, Strings::text("msg_bad_place").arg(place));
    return point.url();
}

std::optional<QString> PayloadWriter::event(const QString& summary, const QString& start,
                                            const QString& end, const QString& location,
                                            QString* error)
{
    bool startDate = false, endDate = false;
    const auto from = icalTime(start, &startDate);
    if (!from)
        return failure(error, Strings::text("msg_bad_time").arg(start));
    std::optional<QString> to;
    // A blank end is allowed and leaves `to` empty, so no DTEND line is written.
    if (!end.trimmed().isEmpty()) {
        to = icalTime(end, &endDate);
        if (!to)
            return failure(error, Strings::text("msg_bad_time").arg(end));
        // Both in the same form, the end not before the start (the basic forms sort as times).
        if (endDate != startDate ||
            to->endsWith(QLatin1Char('Z')) != from->endsWith(QLatin1Char('Z')) || *to < *from)
            return failure(error, Strings::text("msg_event_ends_before"));
    }
    // A date alone needs the VALUE=DATE parameter, because iCalendar takes these properties as
    // date and time by default. An all-day start reads "DTSTART;VALUE=DATE:20270314", a timed one
    // "DTSTART:20270314T093000".
    const auto time = [](const char* name, const QString& value, bool date) {
        return QLatin1String(name) + (date ? QStringLiteral(";VALUE=DATE:") : QStringLiteral(":")) +
               value;
    };
    QStringList lines{QStringLiteral("BEGIN:VEVENT")};
    if (!summary.trimmed().isEmpty())
        lines.append(QStringLiteral("SUMMARY:") + icalEscaped(summary.trimmed()));
    lines.append(time("DTSTART", *from, startDate));
    if (to)
        lines.append(time("DTEND", *to, endDate));
    if (!location.trimmed().isEmpty())
        lines.append(QStringLiteral("LOCATION:") + icalEscaped(location.trimmed()));
    lines.append(QStringLiteral("END:VEVENT"));
    // iCalendar separates its lines with CR LF; the last line gets none.
    return lines.join(QLatin1String("\r\n"));
}

std::optional<QString> PayloadWriter::wifi(const QString& ssid, const QString& security,
                                           const QString& password, bool hidden, QString* error)
{
    // The name is not trimmed, here or below, since spaces can be part of a network's name.
    if (ssid.isEmpty())
        return failure(error, Strings::text("msg_no_network_name"));
    // Upper case makes the comparisons independent of how the type was typed; "nopass" is then put
    // back to the lower case in which it is written.
    QString type = security.trimmed().toUpper();
    if (type.isEmpty())
        type = password.isEmpty() ? QStringLiteral("nopass") : QStringLiteral("WPA");
    else if (type == QLatin1String("NOPASS"))
        type = QStringLiteral("nopass");
    else if (type != QLatin1String("WPA") && type != QLatin1String("WEP") &&
             type != QLatin1String("SAE"))
        return failure(error, Strings::text("msg_bad_security").arg(security));
    if (type != QLatin1String("nopass") && password.isEmpty())
        return failure(error, Strings::text("msg_no_network_password"));
    // Both values go into one arg() call, which fills the places together. With two chained calls,
    // a "%2" inside the first value would be taken for a place to fill.
    QString text = QStringLiteral("WIFI:T:%1;S:%2;").arg(type, wifiEscaped(ssid));
    // An open network is written without a password, even if one was given.
    if (type != QLatin1String("nopass"))
        text += QStringLiteral("P:") + wifiEscaped(password) + QLatin1Char(';');
    if (hidden)
        text += QStringLiteral("H:true;");
    // This second semicolon closes the whole text, as in "WIFI:T:WPA;S:home;P:secret12;;".
    return text + QLatin1Char(';');
}
