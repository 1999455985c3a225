#include "Platform/Backlight.h"
#include "Platform/LogindBacklight.h"
#include "support/GlimmetTest.h"
#include "support/PrivateBus.h"
#include "support/ProcessLines.h"

#include <QProcess>
#include <QTemporaryDir>

// The backlight raised through a logind stand-in on a bus of the test's own (as the system
// bus), its device found in a temporary backlight folder, and put back as it was.
class TestLogindBacklight : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(m_bus.start(), qPrintable(m_bus.why()));
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_bus.address().toUtf8());
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
        m_stand.start(QStringLiteral("/usr/bin/python3"),
                      {GlimmetTest::sourcePath(QStringLiteral("tests/support/screen_services.py")),
                       QStringLiteral("logind")});
        QCOMPARE(GlimmetTest::nextOutputLine(m_stand, 30000), QStringLiteral("ready"));
    }
    void cleanupTestCase()
    {
        m_stand.closeWriteChannel();
        m_stand.kill();
        m_stand.waitForFinished();
    }

    void raisesToFullAndRestores()
    {
        QTemporaryDir folder;
        // A folder without a brightness, then the panel (a phone's has one device).
        write(folder.filePath("aa-broken/max_brightness"), "0");
        write(folder.filePath("panel/brightness"), "40");
        write(folder.filePath("panel/max_brightness"), "255\n");
        qputenv("GLIMMET_BACKLIGHT_DIR", QFile::encodeName(folder.path()));
        QCOMPARE(Backlight::folder(), folder.path());
        {
            auto backlight = Backlight::session();
            QCOMPARE(static_cast<LogindBacklight*>(backlight.get())->device(),
                     QStringLiteral("panel"));
            QVERIFY(backlight->raiseToFull());
            QCOMPARE(nextLine(), QStringLiteral("brightness backlight panel 255"));
            // The kernel now reads full; restoring goes back to the brightness before.
            write(folder.filePath("panel/brightness"), "255");
            QVERIFY(backlight->raiseToFull());
            QCOMPARE(nextLine(), QStringLiteral("brightness backlight panel 255"));
            backlight->restore();
            QCOMPARE(nextLine(), QStringLiteral("brightness backlight panel 40"));
            backlight->restore();
            QVERIFY(backlight->raiseToFull());
            QCOMPARE(nextLine(), QStringLiteral("brightness backlight panel 255"));
        }
        // Going away restores what was raised.
        QCOMPARE(nextLine(), QStringLiteral("brightness backlight panel 255"));
        qunsetenv("GLIMMET_BACKLIGHT_DIR");
    }

    void noDeviceRaisesNothing()
    {
        QTemporaryDir folder;
        LogindBacklight backlight(folder.path());
        QVERIFY(backlight.device().isEmpty());
        QVERIFY(!backlight.raiseToFull());
        backlight.restore();
        QCOMPARE(GlimmetTest::nextOutputLine(m_stand, 300), QString());
    }

private:
    static void write(const QString& path, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    QString nextLine() { return GlimmetTest::nextOutputLine(m_stand); }

    GlimmetTest::PrivateBus m_bus;
    QProcess m_stand;
};

GLIMMET_TEST_GUILESS_MAIN(TestLogindBacklight)
#include "tst_logindbacklight.moc"
