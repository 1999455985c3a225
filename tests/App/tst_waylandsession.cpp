// The real program on Wayland, used from outside as a person would: Weston runs nested in an
// X server of its own (its X11 backend gives it a seat, which its headless backend lacks),
// `glimmet` speaks Wayland to it, and xdotool's clicks and keys reach the program only
// through the compositor. A probe plugin loaded into the program (tests/App/probe) writes
// what the window shows, so each step waits for a state rather than for time.

#include "support/BackgroundProgram.h"
#include "support/ChildProcess.h"
#include "support/GlimmetTest.h"
#include "support/ProbeReport.h"

#include <QLibraryInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using GlimmetTest::Probe::has;
using GlimmetTest::Probe::probe;
using GlimmetTest::Probe::probeFile;
using GlimmetTest::Probe::value;

namespace {

constexpr int outputWidth = 360;
constexpr int outputHeight = 720;
constexpr char socketName[] = "glimmet-test-session";

// Xvfb with Weston in it, the output filling the X screen, so that a point of the program's
// window is the same point of the X screen.
class NestedWayland
{
public:
    // Empty when everything is there; else what is missing, for the test to skip.
    static QString missing()
    {
        for (const char* program : {"Xvfb", "weston", "xdotool"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                return QStringLiteral("%1 is not installed").arg(QLatin1String(program));
        }
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                           QStringLiteral("/platforms/libqwayland-generic.so")))
            return QStringLiteral("Qt's Wayland platform (qt6-wayland) is not installed");
        return {};
    }

    // Empty when both run; else why not, with their logs.
    QString start(const QString& folder)
    {
        m_runtime = folder + QStringLiteral("/runtime");
        QDir().mkpath(m_runtime);
        QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // Xvfb picks a free display and tells it through a pipe.
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0)
            return QStringLiteral("no pipe for Xvfb");
        const bool started = m_x.start(
            QStandardPaths::findExecutable(QStringLiteral("Xvfb")),
            {QStringLiteral("-displayfd"), QString::number(pipe[1]), QStringLiteral("-screen"),
             QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(outputWidth).arg(outputHeight),
             QStringLiteral("-nolisten"), QStringLiteral("tcp")},
            folder + QStringLiteral("/xvfb.log"), pipe[1]);
        ::close(pipe[1]);
        QByteArray display;
        if (started)
            display = readLine(pipe[0]);
        ::close(pipe[0]);
        if (display.isEmpty())
            return QStringLiteral("Xvfb did not start:\n") + m_x.log();
        m_display = ':' + display;

        qputenv("DISPLAY", m_display);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime));
        if (!m_weston.start(QStandardPaths::findExecutable(QStringLiteral("weston")),
                            {QStringLiteral("--backend=x11-backend.so"),
                             QStringLiteral("--use-pixman"),
                             QStringLiteral("--shell=kiosk-shell.so"),
                             QStringLiteral("--socket=") + QLatin1String(socketName),
                             QStringLiteral("--width=%1").arg(outputWidth),
                             QStringLiteral("--height=%1").arg(outputHeight),
                             QStringLiteral("--idle-time=0"), QStringLiteral("--no-config")},
                            folder + QStringLiteral("/weston.log")))
            return QStringLiteral("weston could not be run");
        const QString socket = m_runtime + QLatin1Char('/') + QLatin1String(socketName);
        QDeadlineTimer deadline(30000);
        while (!QFile::exists(socket)) {
            if (!m_weston.running())
                return QStringLiteral("weston ended at its start:\n") + m_weston.log();
            if (deadline.hasExpired())
                return QStringLiteral("weston did not listen within 30 s:\n") + m_weston.log();
            QThread::msleep(20);
        }
        return {};
    }

    QProcessEnvironment programEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QLatin1String(socketName));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
        // Categories in the output, so that the platform's warnings can be told apart.
        environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"),
                           QStringLiteral("%{category}: %{message}"));
        // The words the test looks for are the English ones.
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        environment.remove(QStringLiteral("LANGUAGE"));
        return environment;
    }

    // A person's hands: xdotool on the X server that Weston reads its seat from.
    static bool act(const QStringList& arguments)
    {
        return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
    }

    QString westonLog() const { return m_weston.log(); }

private:
    static QByteArray readLine(int descriptor)
    {
        QByteArray line;
        QDeadlineTimer deadline(30000);
        while (!line.endsWith('\n') && !deadline.hasExpired()) {
            pollfd wait{descriptor, POLLIN, 0};
            if (::poll(&wait, 1, 100) <= 0)
                continue;
            char c = 0;
            const ssize_t read = ::read(descriptor, &c, 1);
            if (read <= 0)
                break;
            line.append(c);
        }
        return line.endsWith('\n') ? line.trimmed() : QByteArray();
    }

    GlimmetTest::BackgroundProgram m_x;
    GlimmetTest::BackgroundProgram m_weston;
    QString m_runtime;
    QByteArray m_display;
};

} // namespace

class TestWaylandSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString missing = NestedWayland::missing();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
        QVERIFY(QFile::exists(GlimmetTest::glimmetBinary()));
        const QString failure = m_wayland.start(GlimmetTest::runDirectory().path());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // Start, open a code's page, ask to delete the code, answer the alert by keyboard (Escape
    // keeps the code; Tab to Delete and Return deletes it), quit with the keyboard: status 0,
    // and nothing in the output about what a Wayland client may not do.
    void deletesACodeByKeyboardAndQuits()
    {
        QCOMPARE(runGlimmet({QStringLiteral("add"), QStringLiteral("Wayland session")}), 0);

        QProcess glimmet;
        glimmet.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment environment = m_wayland.programEnvironment();
        environment.insert(QStringLiteral("QT_PLUGIN_PATH"),
                           QCoreApplication::applicationDirPath() + QStringLiteral("/plugins"));
        environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"),
                           QStringLiteral("glimmetprobe"));
        environment.insert(QStringLiteral("GLIMMET_PROBE_FILE"), probeFile());
        glimmet.setProcessEnvironment(environment);
        QByteArray printed;
        connect(&glimmet, &QProcess::readyRead, this, [&] { printed += glimmet.readAll(); });
        glimmet.start(GlimmetTest::glimmetBinary(), {});
        QVERIFY2(glimmet.waitForStarted(), qPrintable(glimmet.errorString()));
        // A failed step leaves no program behind.
        const auto stop = qScopeGuard([&glimmet] {
            if (glimmet.state() != QProcess::NotRunning) {
                glimmet.kill();
                glimmet.waitForFinished();
            }
        });
        const auto failed = [&printed](const char* step) {
            return QStringLiteral("%1; the program's output:\n%2\nthe window:\n%3")
                .arg(QLatin1String(step), QString::fromLocal8Bit(printed),
                     probe().join(QLatin1Char('\n')));
        };
// A state, once nothing moves: a click lands where the probe saw the control.
#define WAIT_FOR(condition, step)                                                                  \
    QTRY_VERIFY2_WITH_TIMEOUT((has(QStringLiteral("animating=0")) && (condition)) ||               \
                                  glimmet.state() == QProcess::NotRunning,                         \
                              qPrintable(failed(step)), 30000);                                    \
    QVERIFY2(glimmet.state() == QProcess::Running, qPrintable(failed(step)))

        // The list, in the one window, which the compositor has shown at the output's size.
        WAIT_FOR(has(QStringLiteral("exposed=1")) && has(QStringLiteral("cell=")) &&
                     has(QStringLiteral("size=%1x%2").arg(outputWidth).arg(outputHeight)),
                 "the list with the code");
        QVERIFY2(has(QStringLiteral("windows=1")) &&
                     screens().contains(QStringLiteral("QRCodeListTVC")),
                 qPrintable(failed("one window, the list")));

        QVERIFY(click(value(QStringLiteral("cell"))));
        WAIT_FOR(screens().contains(QStringLiteral("QRCodeTVC")) && has(deleteButton()),
                 "the code's page");

        // Escape cancels: the alert goes, the page and the code stay.
        QVERIFY(click(value(deleteButton())));
        WAIT_FOR(has(QStringLiteral("alert=") + deleteTitle()), "the delete alert");
        QVERIFY2(has(QStringLiteral("windows=1")), qPrintable(failed("one window, the alert")));
        QVERIFY(key(QStringLiteral("Escape")));
        WAIT_FOR(!has(QStringLiteral("alert=")), "the alert closed by Escape");
        QVERIFY(screens().contains(QStringLiteral("QRCodeTVC")));

        // Asked again: Tab moves within the alert to Delete, Return takes it.
        QVERIFY(click(value(deleteButton())));
        WAIT_FOR(has(QStringLiteral("alert=") + deleteTitle()), "the delete alert, again");
        for (int tab = 0; tab < 3 && !has(QStringLiteral("focus=alert:") + deleteTitle()); ++tab) {
            const QString before = value(QStringLiteral("focus"));
            QVERIFY(key(QStringLiteral("Tab")));
            WAIT_FOR(value(QStringLiteral("focus")) != before, "the focus moved by Tab");
        }
        QVERIFY2(has(QStringLiteral("focus=alert:") + deleteTitle()),
                 qPrintable(failed("Tab to Delete")));
        QVERIFY(key(QStringLiteral("Return")));
        WAIT_FOR(!has(QStringLiteral("alert=")) &&
                     !screens().contains(QStringLiteral("QRCodeTVC")) &&
                     !has(QStringLiteral("cell=")),
                 "the page closed and the list empty");

        QVERIFY(key(QStringLiteral("ctrl+q")));
        QVERIFY2(glimmet.waitForFinished(30000), qPrintable(failed("quitting")));
        printed += glimmet.readAll();
        const QString output = QString::fromLocal8Bit(printed);
        GlimmetTest::showSanitizerReport(glimmet.exitCode(), output);
        QCOMPARE(glimmet.exitStatus(), QProcess::NormalExit);
        QCOMPARE(glimmet.exitCode(), 0);
        static const QRegularExpression windowOperation(
            QStringLiteral("^qt\\.qpa.*|position|does not support|not supported|unsupported|"
                           "requestActivate|setGeometry|grab"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
        QVERIFY2(!windowOperation.match(output).hasMatch(), qPrintable(output));
#undef WAIT_FOR

        // The deletion was saved, not only shown.
        QProcess history;
        history.start(GlimmetTest::glimmetBinary(), {QStringLiteral("history")});
        QVERIFY(history.waitForFinished(60000));
        QCOMPARE(history.exitCode(), 0);
        QCOMPARE(history.readAllStandardOutput(), QByteArray());
    }

private:
    static QStringList screens()
    {
        return value(QStringLiteral("screens")).split(QLatin1Char(','));
    }

    // The page's button and the alert's title and button share the word.
    static QString deleteTitle()
    {
        return QStringLiteral("Delete");
    }
    static QString deleteButton()
    {
        return QStringLiteral("button:") + deleteTitle();
    }

    static bool click(const QString& at)
    {
        const QStringList xy = at.split(QLatin1Char(','));
        return xy.size() == 2 && NestedWayland::act({QStringLiteral("mousemove"), xy[0], xy[1],
                                                     QStringLiteral("click"), QStringLiteral("1")});
    }

    // Keys go where the pointer is: the output's window, the X server having no window manager.
    static bool key(const QString& keys)
    {
        return NestedWayland::act({QStringLiteral("key"), keys});
    }

    int runGlimmet(const QStringList& arguments)
    {
        QProcess process;
        process.start(GlimmetTest::glimmetBinary(), arguments);
        if (!process.waitForFinished(60000))
            return -1;
        GlimmetTest::showSanitizerReport(process.exitCode(),
                                         QString::fromLocal8Bit(process.readAllStandardError()));
        return process.exitCode();
    }

    NestedWayland m_wayland;
};

GLIMMET_TEST_GUILESS_MAIN(TestWaylandSession)
#include "tst_waylandsession.moc"
