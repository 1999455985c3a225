/*
 * Plays two copies of the program against each other over one local socket: the first claim
 * listens, a later one passes its image path on and gives way. The test binary serves as both,
 * since a child process runs otherGlimmet and takes its part from environment variables that start
 * and initTestCase set. Both processes must agree on XDG_RUNTIME_DIR, because the socket's path
 * lies beneath it.
 */
#include "App/SingleInstance.h"
#include "Platform/AppPaths.h"
#include "support/GlimmetTest.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QtTest>
#include <csignal>
#include <sys/stat.h>

namespace {

// The other Glimmet, a real process. GLIMMET_TEST_ROLE "first" listens and prints each
// request it gets; "second" hands GLIMMET_TEST_IMAGE to the first and ends as glimmet does
// (0 when the first took it).
int otherGlimmet()
{
    // Set before the claim: the server name lies in this folder, and with another one the two
    // processes would never meet.
    qputenv("XDG_RUNTIME_DIR", qgetenv("GLIMMET_TEST_RUNTIME_DIR"));
    SingleInstance instance;
    const QString image = qEnvironmentVariable("GLIMMET_TEST_IMAGE");
    // A true claim means this process became the first, so a "second" ends with 3 when it found
    // nobody to hand its image to.
    if (qgetenv("GLIMMET_TEST_ROLE") == "second")
        return instance.claim(image) ? 3 : 0;
    // The reverse case: a "first" that finds another one already listening ends with 4 and prints
    // nothing.
    if (!instance.claim(image))
        return 4;
    QObject::connect(&instance, &SingleInstance::requested, [](const QString& path) {
        printf("request %s\n", qPrintable(path));
        fflush(stdout);
    });
    // The parent waits for this exact line before it goes on. Without the flush it would stay in
    // the buffer, as stdout is a pipe here.
    printf("listening\n");
    fflush(stdout);
    return QCoreApplication::exec();
}

} // namespace

// The tests claim the same server name one after another, so each relies on the instance before it
// having let go of the socket when it went out of scope.
class TestSingleInstance : public QObject
{
    Q_OBJECT

    void start(QProcess& process, const char* role, const QString& image = {})
    {
        // Role and image are written to this process's environment for the child to read. Both are
        // set at each start, so a call without an image clears the one an earlier test left.
        qputenv("GLIMMET_TEST_ROLE", role);
        qputenv("GLIMMET_TEST_IMAGE", image.toUtf8());
        GlimmetTest::startChild(process, AppPaths::dataDirectory());
        QVERIFY(process.waitForStarted());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A runtime folder of the test's own, which the other process shares.
        const QString runtime = GlimmetTest::runDirectory().path() + QStringLiteral("/runtime");
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        // The same path under a second name, which otherGlimmet copies back into XDG_RUNTIME_DIR.
        qputenv("GLIMMET_TEST_RUNTIME_DIR", QFile::encodeName(runtime));
        // Makes sure the tests talk over their own socket and not that of a Glimmet running on the
        // desktop.
        QVERIFY(SingleInstance::serverName().startsWith(runtime + QLatin1Char('/')));
    }

    void aSecondStartHandsItsRequestToTheFirst_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("received");
        // Nothing creates this file, as only its path is handed over. The space and the percent
        // sign show that the path arrives unaltered.
        const QString absolute = QDir::current().absoluteFilePath(QStringLiteral("photo 1 %.png"));
        QTest::newRow("window only") << QString() << QString();
        QTest::newRow("an image, relative") << QStringLiteral("photo 1 %.png") << absolute;
        QTest::newRow("an image, absolute") << absolute << absolute;
    }

    void aSecondStartHandsItsRequestToTheFirst()
    {
        QFETCH(QString, image);
        QFETCH(QString, received);
        SingleInstance first;
        QVERIFY(first.claim({}));
        QVERIFY(first.isListening());
        QSignalSpy requests(&first, &SingleInstance::requested);

        QProcess second;
        start(second, "second", image);
        // Waiting this way runs the event loop, which the first needs to take the request while
        // the other process is running.
        QTRY_COMPARE_WITH_TIMEOUT(requests.size(), 1, 10000);
        QCOMPARE(requests.first().first().toString(), received);
        // It may have ended while the requests were awaited.
        QVERIFY(second.state() == QProcess::NotRunning || second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
    }

    void theSocketIsTheUsersAlone()
    {
        SingleInstance first;
        QVERIFY(first.claim({}));
        struct stat status = {};
        QCOMPARE(::stat(QFile::encodeName(SingleInstance::serverName()).constData(), &status), 0);
        QVERIFY(S_ISSOCK(status.st_mode));
        // The mask keeps the bits of group and others: 0600 gives 0, while 0755 would give 055 and
        // fail.
        QCOMPARE(status.st_mode & 077, 0u);
        QCOMPARE(status.st_uid, ::getuid());
    }

    void aStartAfterACrashBecomesTheFirst()
    {
        QProcess crashed;
        start(crashed, "first");
        QVERIFY(crashed.waitForReadyRead(10000));
        QCOMPARE(crashed.readLine(), QByteArray("listening\n"));
        ::kill(crashed.processId(), SIGKILL);
        // SIGKILL cannot be caught, so the child gets no chance to remove its socket file.
        QVERIFY(crashed.waitForFinished(10000));
        QVERIFY(QFileInfo::exists(SingleInstance::serverName()));

        // The socket file is still there, nobody answers on it: this start takes over.
        SingleInstance next;
        QVERIFY(next.claim({}));
        QVERIFY(next.isListening());
        QSignalSpy requests(&next, &SingleInstance::requested);
        QProcess second;
        start(second, "second", QStringLiteral("/tmp/scan.png"));
        QTRY_COMPARE_WITH_TIMEOUT(requests.size(), 1, 10000);
        QCOMPARE(requests.first().first().toString(), QStringLiteral("/tmp/scan.png"));
        // It may have ended while the requests were awaited.
        QVERIFY(second.state() == QProcess::NotRunning || second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
    }

    void aFirstInAnotherProcessGetsTheRequest()
    {
        QProcess first;
        start(first, "first");
        QVERIFY(first.waitForReadyRead(10000));
        QCOMPARE(first.readLine(), QByteArray("listening\n"));
        SingleInstance second;
        QVERIFY(!second.claim(QStringLiteral("/tmp/other.jpg")));
        QVERIFY(!second.isListening());
        // A line that has already arrived is looked for first, as waitForReadyRead reports only
        // new data. Otherwise it waits in steps of 100 ms.
        QTRY_VERIFY_WITH_TIMEOUT(first.canReadLine() || first.waitForReadyRead(100), 10000);
        QCOMPARE(first.readLine(), QByteArray("request /tmp/other.jpg\n"));
        // This child sits in its event loop and would not end by itself.
        first.kill();
        first.waitForFinished();
    }

    void anUnknownRequestIsRefused()
    {
        SingleInstance first;
        QVERIFY(first.claim({}));
        QSignalSpy requests(&first, &SingleInstance::requested);
        QLocalSocket socket;
        socket.connectToServer(SingleInstance::serverName());
        QVERIFY(socket.waitForConnected(5000));
        // A bare socket stands in for claim here, to send a line that claim would not.
        socket.write("quit now\n");
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(requests.size(), 0);
    }
};

GLIMMET_TEST_GUILESS_MAIN_WITH_CHILD(TestSingleInstance, otherGlimmet)
#include "tst_singleinstance.moc"
