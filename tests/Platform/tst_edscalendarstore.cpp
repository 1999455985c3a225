#include "Extensions/CalendarEvent.h"
#include "Platform/CalendarStore.h"
#include "Platform/EdsCalendarStore.h"
#include "support/GlimmetTest.h"
#include "support/PrivateBus.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstdlib>

// Runs against a real Evolution Data Server: the test starts itself again inside a private
// session bus (dbus-run-session), where the bus starts the source registry and the calendar
// factory on demand with this test's temporary data folders. Nothing reaches the user's own
// calendar.

namespace {

const char* const privateBusMark = "GLIMMET_TEST_PRIVATE_BUS";

// The program the bus starts for a service, from its service file; empty when none.
QString serviceProgram(const QString& service)
{
    QStringList dirs =
        QString::fromLocal8Bit(qgetenv("XDG_DATA_DIRS")).split(u':', Qt::SkipEmptyParts);
    dirs << QStringLiteral("/usr/local/share") << QStringLiteral("/usr/share");
    for (const QString& dir : std::as_const(dirs)) {
        const QString path =
            dir + QStringLiteral("/dbus-1/services/") + service + QStringLiteral(".service");
        if (!QFile::exists(path))
            continue;
        QSettings file(path, QSettings::IniFormat);
        const QString exec = file.value(QStringLiteral("D-BUS Service/Exec")).toString();
        return exec.section(u' ', 0, 0);
    }
    return {};
}

} // namespace

class TestEdsCalendarStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        for (const char* service : {"org.gnome.evolution.dataserver.Sources5",
                                    "org.gnome.evolution.dataserver.Calendar8"}) {
            const QString program = serviceProgram(QString::fromLatin1(service));
            if (program.isEmpty() || !QFile::exists(program))
                QFAIL(qPrintable(QStringLiteral("Evolution Data Server's service %1 is missing "
                                                "(Debian package evolution-data-server)")
                                     .arg(QString::fromLatin1(service))));
        }
        if (qgetenv(privateBusMark) != "1")
            runAgainOnAPrivateBus();
        QVERIFY2(EdsCalendarStore::serviceAnswers(),
                 "the private session bus does not know Evolution Data Server's calendar");
    }

    // An event of a code goes into the default calendar, as often as it is added, with the
    // times and texts it was scanned with.
    void addedEventsAreInTheCalendar()
    {
        QVERIFY(CalendarStore::shared()); // the session has a calendar
        EdsCalendarStore store;
        const auto event = CalendarEvent::parse(QStringLiteral(
            "BEGIN:VEVENT\r\nUID:poster-1\r\nDTSTART;TZID=Europe/Vienna:20270314T093000\r\n"
            "DTEND;TZID=Europe/Vienna:20270314T110000\r\nSUMMARY:Pi Day\\, talk\r\n"
            "LOCATION:Room 3\r\nEND:VEVENT"));
        QVERIFY(event);
        QString error;
        QVERIFY2(store.add(event->toICalendar(), &error), qPrintable(error));
        QVERIFY2(store.add(event->toICalendar(), &error), qPrintable(error));
        const QList<QByteArray> events = store.events(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(events.size(), 2);
        for (const QByteArray& text : events) {
            const auto stored = CalendarEvent::parse(QString::fromUtf8(text));
            QVERIFY2(stored, text.constData());
            QCOMPARE(stored->summary, QStringLiteral("Pi Day, talk"));
            QCOMPARE(stored->start, QStringLiteral("2027-03-14T09:30:00"));
            QCOMPARE(stored->timeZone, QStringLiteral("Europe/Vienna"));
            QCOMPARE(stored->location, QStringLiteral("Room 3"));
        }
        QVERIFY(!events[0].contains("poster-1"));
    }

    void aTextThatIsNoEventIsRefused()
    {
        EdsCalendarStore store;
        QString error;
        QVERIFY(!store.add("hello", &error));
        QVERIFY(!error.isEmpty());
    }

private:
    // Starts this test again inside `dbus-run-session` and ends with its result.
    void runAgainOnAPrivateBus()
    {
        const QString runner = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
        if (runner.isEmpty())
            QFAIL("dbus-run-session is missing (Debian package dbus-daemon)");
        // The bus offers Evolution Data Server's services and nothing else of the machine's.
        QTemporaryDir busFolder;
        const QString config = GlimmetTest::PrivateBus::writeConfiguration(busFolder.path());
        if (config.isEmpty())
            QFAIL("cannot write the private bus's configuration");
        QString why;
        if (!GlimmetTest::PrivateBus::offerSystemServices(
                busFolder.path(), {QStringLiteral("org.gnome.evolution.dataserver.")}, &why))
            QFAIL(qPrintable(why + QStringLiteral(" (Debian package evolution-data-server)")));
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(privateBusMark), QStringLiteral("1"));
        // GLib would otherwise look for a settings daemon that is not on the private bus.
        environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        child.setProcessEnvironment(environment);
        child.start(runner,
                    QStringList{QStringLiteral("--config-file=") + config, QStringLiteral("--"),
                                QCoreApplication::applicationFilePath()} +
                        QCoreApplication::arguments().mid(1));
        if (!child.waitForStarted())
            QFAIL(qPrintable(QStringLiteral("cannot start dbus-run-session: ") +
                             child.errorString()));
        child.waitForFinished(-1);
        const int code = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 1;
        std::fflush(stdout);
        std::exit(code);
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestEdsCalendarStore)
#include "tst_edscalendarstore.moc"
