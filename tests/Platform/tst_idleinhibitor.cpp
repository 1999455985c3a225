#include "Platform/IdleInhibitor.h"
#include "support/GlimmetTest.h"
#include "support/PrivateBus.h"
#include "support/ProcessLines.h"

#include <QProcess>

// The session's idle inhibitor against stand-ins on a bus of the test's own: the portal's
// Inhibit first, the screen saver's where there is no portal, nothing held where neither is.
class TestIdleInhibitor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(m_bus.start(), qPrintable(m_bus.why()));
        // Set before anything here opens the session bus, because Qt connects to it once, on first
        // use, and keeps that connection.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
    }

    void inhibitsThroughWhatTheSessionOffers_data()
    {
        QTest::addColumn<QStringList>("services");
        QTest::addColumn<QString>("inhibited"); // the stand-in's line, up to its variable end
        QTest::addColumn<QString>("released");
        QTest::newRow("portal") << QStringList{"portal"} << "inhibit 8 Showing"
                                << "close /";
        // With both on offer, a call to the screen saver would put its line where the portal's
        // close line is expected, and the row would fail.
        QTest::newRow("portal before the screen saver")
            << QStringList{"portal", "screensaver"} << "inhibit 8 Showing"
            << "close /";
        QTest::newRow("screen saver only")
            << QStringList{"screensaver"} << "screensaver-inhibit Glimmet Showing"
            << "screensaver-uninhibit 41";
        // An empty expected line means that inhibit() has to return false.
        QTest::newRow("neither") << QStringList{} << ""
                                 << "";
    }
    void inhibitsThroughWhatTheSessionOffers()
    {
        QFETCH(QStringList, services);
        QFETCH(QString, inhibited);
        QFETCH(QString, released);
        QProcess stand;
        stand.start(QStringLiteral("/usr/bin/python3"),
                    QStringList{GlimmetTest::sourcePath(
                        QStringLiteral("tests/support/screen_services.py"))} +
                        services);
        QCOMPARE(GlimmetTest::nextOutputLine(stand, 30000), QStringLiteral("ready"));
        const auto stop = qScopeGuard([&stand] {
            stand.closeWriteChannel();
            stand.kill();
            stand.waitForFinished();
        });
        const auto nextLine = [&stand] { return GlimmetTest::nextOutputLine(stand); };

        QCoreApplication::setApplicationName(QStringLiteral("Glimmet"));
        auto inhibitor = IdleInhibitor::session();
        const bool held = inhibitor->inhibit(QStringLiteral("Showing a code"));
        QCOMPARE(held, !inhibited.isEmpty());
        QCOMPARE(inhibitor->isInhibiting(), held);
        if (!held) {
            inhibitor->release();
            return;
        }
        const QString line = nextLine();
        QVERIFY2(line.startsWith(inhibited), qPrintable(line));
        // A second request while one is held asks nothing more.
        QVERIFY(inhibitor->inhibit(QStringLiteral("Showing a code")));
        inhibitor->release();
        QVERIFY(!inhibitor->isInhibiting());
        const QString gone = nextLine();
        QVERIFY2(gone.startsWith(released), qPrintable(gone));
        // The close has to name the handle of this very request: "close /a/b" without its first 6
        // characters is "/a/b", which must equal the last word of the inhibit line.
        if (released.startsWith(QLatin1String("close")))
            QCOMPARE(gone.mid(6), line.section(QLatin1Char(' '), -1));
        // Released once, whatever else lets it go afterwards.
        inhibitor->release();
        inhibitor.reset();
        // Silence for 300 ms counts as no second release, neither from release() nor from the
        // destructor.
        QCOMPARE(GlimmetTest::nextOutputLine(stand, 300), QString());
    }

private:
    GlimmetTest::PrivateBus m_bus;
};

GLIMMET_TEST_GUILESS_MAIN(TestIdleInhibitor)
#include "tst_idleinhibitor.moc"
