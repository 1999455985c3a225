#include "Extensions/CalendarEvent.h"
#include "Platform/CalendarStore.h"
#include "Platform/EdsCalendarStore.h"
#include "support/EdsSession.h"
#include "support/GlimmetTest.h"

#include <QFile>
#include <QtTest>

// Runs against a real Evolution Data Server: the test starts itself again inside a private
// session bus (dbus-run-session), where the bus starts the source registry and the calendar
// factory on demand with this test's temporary data folders. Nothing reaches the user's own
// calendar.

class TestEdsCalendarStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QString why;
        QVERIFY2(GlimmetTest::EdsSession::installed(
                     {QStringLiteral("org.gnome.evolution.dataserver.Sources5"),
                      QStringLiteral("org.gnome.evolution.dataserver.Calendar8")},
                     &why),
                 qPrintable(why));
        if (!GlimmetTest::EdsSession::onPrivateBus())
            QFAIL(qPrintable(GlimmetTest::EdsSession::runAgainOnPrivateBus()));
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
};

GLIMMET_TEST_GUILESS_MAIN(TestEdsCalendarStore)
#include "tst_edscalendarstore.moc"
