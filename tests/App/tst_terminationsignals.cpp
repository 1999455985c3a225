/*
 * Checks that a signal sent to the process arrives as a Qt signal in the event loop and leads to
 * an orderly end. The first test raises signals in this process; the second ends the real glimmet
 * binary and looks at what it leaves on disk.
 */
#include "App/SingleInstance.h"
#include "App/TerminationSignals.h"
#include "Platform/AppPaths.h"
#include "support/GlimmetTest.h"

#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>
#include <csignal>

class TestTerminationSignals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aSignalReachesTheEventLoop_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void aSignalReachesTheEventLoop()
    {
        QFETCH(int, signalNumber);
        // Must be in place before the raise below, as the default action of these signals would
        // end the test binary.
        TerminationSignals termination;
        QVERIFY(termination.isInstalled());
        QSignalSpy received(&termination, &TerminationSignals::received);
        // Handled, the signal no longer ends the process.
        QCOMPARE(::raise(signalNumber), 0);
        // wait returns true only for an emission that happens while it runs, so this also shows
        // that the signal comes from the event loop and not from within raise.
        QVERIFY(received.wait(5000));
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.first().first().toInt(), signalNumber);
    }

    // The real program, ended as a session ends it: it quits as when the user quits, and
    // saves the window's place.
    void glimmetEndedBySigtermSavesItsWindow()
    {
        const QString runtime = GlimmetTest::runDirectory().path() + QStringLiteral("/runtime");
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        // Asked for after XDG_RUNTIME_DIR is set, since the socket's path follows from it.
        const QString socket = SingleInstance::serverName();

        QProcess glimmet;
        // Copied after the qputenv above, so the child gets the same runtime folder and its socket
        // appears where the test looks.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        glimmet.setProcessEnvironment(environment);
        glimmet.setProcessChannelMode(QProcess::ForwardedChannels);
        glimmet.start(GlimmetTest::glimmetBinary(), {});
        QVERIFY(glimmet.waitForStarted());
        // It listens for later starts once its signal handlers are in place.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), 30000);
        QTest::qWait(500);
        QCOMPARE(::kill(pid_t(glimmet.processId()), SIGTERM), 0);
        QVERIFY(glimmet.waitForFinished(30000));
        // Had SIGTERM killed the process outright, this would be CrashExit.
        QCOMPARE(glimmet.exitStatus(), QProcess::NormalExit);
        QCOMPARE(glimmet.exitCode(), 0);

        // Read only after the process has ended, when its settings are on disk.
        QSettings settings(AppPaths::filePath(QStringLiteral("Glimmet.conf")),
                           QSettings::IniFormat);
        QVERIFY(!settings.value(QStringLiteral("com.veltrop.glimmet.window.geometry"))
                     .toByteArray()
                     .isEmpty());
        QVERIFY(!QFile::exists(socket)); // the socket closed as at a normal quit
    }
};

GLIMMET_TEST_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
