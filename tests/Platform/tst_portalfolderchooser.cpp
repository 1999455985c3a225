/*
 * Follows a folder request from the chooser over D-Bus to a Python portal and back to the signal
 * it causes. One portal is started per data row and told which answer to give. The order of the
 * slots matters: QTest runs them as declared, and the case without a portal has to come before one
 * is started.
 */
#include "Platform/FolderChooser.h"
#include "Platform/PortalFolderChooser.h"
#include "support/BackgroundProgram.h"
#include "support/GlimmetTest.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTemporaryDir>

// The desktop's folder chooser through a stand-in portal on the test's own bus: what Glimmet
// asks for, and each of the portal's answers.
class TestPortalFolderChooser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(m_bus.start(), qPrintable(m_bus.why()));
        // Must precede the first sessionBus() call: Qt opens that connection once and keeps it, so
        // a later change of address would have no effect.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }

    void noPortalNoChooser()
    {
        QVERIFY(!PortalFolderChooser::isPresent());
        QVERIFY(!FolderChooser::system());
    }

    void answers_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("chosen") << 0;
        QTest::newRow("cancelled") << 1;
        QTest::newRow("ended") << 2;
    }
    void answers()
    {
        QFETCH(int, answer);
        QTemporaryDir folder;
        GlimmetTest::BackgroundProgram portal;
        // One log per answer, so a "ready" left by an earlier row cannot end the wait below.
        const QString log = m_logs.filePath(QStringLiteral("portal-%1.log").arg(answer));
        QVERIFY(portal.start(
            QStringLiteral("/usr/bin/python3"),
            {GlimmetTest::sourcePath(QStringLiteral("tests/support/file_chooser_portal.py")),
             QString::number(answer), folder.path()},
            log));
        // Gives an empty string while the log cannot be opened, so the wait below just polls
        // again.
        const auto output = [&log] {
            QFile file(log);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        QTRY_VERIFY2_WITH_TIMEOUT(output().contains(QLatin1String("ready")), qPrintable(output()),
                                  20000);

        QVERIFY(PortalFolderChooser::isPresent());
        std::unique_ptr<FolderChooser> chooser = FolderChooser::system();
        QVERIFY(chooser);
        QSignalSpy chosen(chooser.get(), &FolderChooser::chosen);
        QSignalSpy cancelled(chooser.get(), &FolderChooser::cancelled);
        QSignalSpy failed(chooser.get(), &FolderChooser::failed);
        chooser->choose(QStringLiteral("Contacts folder"), QStringLiteral("/home/someone/cards"));
        // Counts all three signals, so an unexpected one ends the wait and fails below instead of
        // running into the timeout.
        QTRY_COMPARE_WITH_TIMEOUT(chosen.size() + cancelled.size() + failed.size(), 1, 20000);
        QVERIFY(output().contains(QLatin1String(
            "OpenFile title=Contacts folder directory=True current=/home/someone/cards")));
        // Answer 0 must deliver the folder the portal was given, not the starting folder of the
        // request; 1 and 2 both arrive as cancelled.
        if (answer == 0) {
            QCOMPARE(chosen.size(), 1);
            QCOMPARE(chosen.first().first().toString(), folder.path());
        } else {
            QCOMPARE(cancelled.size(), 1);
        }
        QVERIFY(failed.isEmpty());
    }

private:
    GlimmetTest::PrivateBus m_bus;
    QTemporaryDir m_logs;
};

GLIMMET_TEST_GUILESS_MAIN(TestPortalFolderChooser)
#include "tst_portalfolderchooser.moc"
