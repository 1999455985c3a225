// The real program in a phone's shell, as a phone owner would use it: a headless phoc (the
// phones' wlroots compositor) with a 720 x 1440 output at scale 2, squeekboard (the on-screen
// keyboard) and a stand-in for the desktop portal's Settings, all on the test's own bus and
// runtime folder. wtype's keys go through the compositor's seat; the probe plugin
// (tests/App/probe) writes what the window shows; grim takes the output's pictures.
//
// GLIMMET_PHONE_SHOTS=FOLDER keeps the pictures: the dark list, the light list, a code page
// with the keyboard up.

#include "support/BackgroundProgram.h"
#include "support/ChildProcess.h"
#include "support/GlimmetTest.h"
#include "support/PrivateBus.h"
#include "support/ProbeReport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QImage>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

using GlimmetTest::Probe::has;
using GlimmetTest::Probe::probe;
using GlimmetTest::Probe::probeFile;
using GlimmetTest::Probe::value;

namespace {

// The output in logical pixels: 720 x 1440 at scale 2.
constexpr int logicalWidth = 360;
constexpr int logicalHeight = 720;
const QString python = QStringLiteral("/usr/bin/python3");

class PhoneSession
{
public:
    // Empty when everything is there; else what is missing.
    static QString missing()
    {
        for (const char* program : {"phoc", "squeekboard", "grim", "wtype", "dbus-daemon"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                return QStringLiteral("%1 is not installed (scripts/packages.txt)")
                    .arg(QLatin1String(program));
        }
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                           QStringLiteral("/platforms/libqwayland-generic.so")))
            return QStringLiteral("Qt's Wayland platform (qt6-wayland) is not installed");
        if (QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import dbus")}) != 0)
            return QStringLiteral("python3-dbus is not installed (scripts/packages.txt)");
        return {};
    }

    // Empty when all run; else why not, with their logs.
    QString start(const QString& folder)
    {
        m_folder = folder;
        if (!m_bus.start(folder + QStringLiteral("/bus")))
            return QStringLiteral("no private bus: ") + m_bus.why();
        m_runtime = folder + QStringLiteral("/runtime");
        QDir().mkpath(m_runtime);
        QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString config = folder + QStringLiteral("/phoc.ini");
        QFile ini(config);
        if (!ini.open(QIODevice::WriteOnly) ||
            ini.write("[output:HEADLESS-1]\nmode = 720x1440\nscale = 2\n") < 0)
            return QStringLiteral("phoc.ini could not be written");
        ini.close();

        // The services started below inherit this process's environment.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime));
        qputenv("WLR_BACKENDS", "headless");
        qputenv("WLR_RENDERER", "pixman");
        qputenv("WLR_LIBINPUT_NO_DEVICES", "1");
        // squeekboard's and phoc's settings stay in memory, at their defaults.
        qputenv("GSETTINGS_BACKEND", "memory");
        qunsetenv("WAYLAND_DISPLAY");
        qunsetenv("DISPLAY");
        if (!m_phoc.start(QStandardPaths::findExecutable(QStringLiteral("phoc")),
                          {QStringLiteral("-C"), config}, folder + QStringLiteral("/phoc.log")))
            return QStringLiteral("phoc could not be run");
        QDeadlineTimer deadline(30000);
        while (socket().isEmpty()) {
            if (!m_phoc.running())
                return QStringLiteral("phoc ended at its start:\n") + m_phoc.log();
            if (deadline.hasExpired())
                return QStringLiteral("phoc did not listen within 30 s:\n") + m_phoc.log();
            QThread::msleep(20);
        }
        qputenv("WAYLAND_DISPLAY", socket().toUtf8());

        if (!m_keyboard.start(QStandardPaths::findExecutable(QStringLiteral("squeekboard")), {},
                              folder + QStringLiteral("/squeekboard.log")))
            return QStringLiteral("squeekboard could not be run");
        deadline = QDeadlineTimer(30000);
        while (!bus().interface()->isServiceRegistered(QStringLiteral("sm.puri.OSK0")).value()) {
            if (!m_keyboard.running())
                return QStringLiteral("squeekboard ended at its start:\n") + m_keyboard.log();
            if (deadline.hasExpired())
                return QStringLiteral("squeekboard took no name within 30 s:\n") + m_keyboard.log();
            QThread::msleep(20);
        }
        return {};
    }

    QDBusConnection bus() const
    {
        return QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("phone-session"));
    }

    // squeekboard's own word on whether it is shown.
    bool keyboardVisible() const
    {
        QDBusMessage get = QDBusMessage::createMethodCall(
            QStringLiteral("sm.puri.OSK0"), QStringLiteral("/sm/puri/OSK0"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << QStringLiteral("sm.puri.OSK0") << QStringLiteral("Visible");
        const QDBusMessage answer = bus().call(get);
        return !answer.arguments().isEmpty() &&
               answer.arguments().constFirst().value<QDBusVariant>().variant().toBool();
    }

    QProcessEnvironment programEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("Phosh:GNOME"));
        environment.remove(QStringLiteral("GLIMMET_APPEARANCE"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        environment.remove(QStringLiteral("LANGUAGE"));
        // The configure events phoc sends, to compare with what the window commits.
        environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
        return environment;
    }

    // Keys through the compositor's seat, to the focused window.
    static bool keys(const QStringList& arguments)
    {
        return QProcess::execute(QStringLiteral("wtype"), arguments) == 0;
    }

    // The output's picture, in device pixels.
    QImage shot(const QString& name) const
    {
        const QString path = m_folder + QLatin1Char('/') + name;
        if (QProcess::execute(QStringLiteral("grim"), {path}) != 0)
            return {};
        const QString keep = qEnvironmentVariable("GLIMMET_PHONE_SHOTS");
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            QFile::remove(keep + QLatin1Char('/') + name);
            QFile::copy(path, keep + QLatin1Char('/') + name);
        }
        return QImage(path);
    }

    QString logs() const
    {
        return QStringLiteral("phoc:\n%1\nsqueekboard:\n%2").arg(m_phoc.log(), m_keyboard.log());
    }

private:
    QString socket() const
    {
        const QStringList sockets =
            QDir(m_runtime).entryList({QStringLiteral("wayland-*")}, QDir::System);
        for (const QString& name : sockets) {
            if (!name.endsWith(QLatin1String(".lock")))
                return name;
        }
        return {};
    }

    GlimmetTest::PrivateBus m_bus;
    GlimmetTest::BackgroundProgram m_phoc;
    GlimmetTest::BackgroundProgram m_keyboard;
    QString m_folder;
    QString m_runtime;
};

// The mean lightness of a picture's top two thirds (the list, above where the keyboard
// would be), 0 to 255.
int lightness(const QImage& image)
{
    qint64 sum = 0;
    qint64 count = 0;
    for (int y = 0; y < image.height() * 2 / 3; y += 7) {
        for (int x = 0; x < image.width(); x += 7) {
            sum += QColor(image.pixel(x, y)).lightness();
            ++count;
        }
    }
    return count ? int(sum / count) : -1;
}

} // namespace

class TestPhoneShell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString missing = PhoneSession::missing();
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        QVERIFY(QFile::exists(GlimmetTest::glimmetBinary()));
        const QString failure = m_session.start(GlimmetTest::runDirectory().path());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // The list in the shell, dark while the portal says so and light once it says light; the
    // keyboard up for the search field and the new code's text, down once they let go of the
    // focus; with the keyboard up the window takes the size phoc gives it; no title bar.
    void usedInThePhoneShell()
    {
        for (const char* text : {"https://example.org/phone", "Glimmet on a phone"}) {
            QProcess add;
            add.start(GlimmetTest::glimmetBinary(), {QStringLiteral("add"), QLatin1String(text)});
            QVERIFY(add.waitForFinished(60000));
            QCOMPARE(add.exitCode(), 0);
        }
        QProcess portal;
        portal.setProcessChannelMode(QProcess::MergedChannels);
        portal.start(python,
                     {GlimmetTest::sourcePath(QStringLiteral("tests/support/settings_portal.py")),
                      QStringLiteral("1")});
        QVERIFY2(portal.waitForReadyRead(30000) && portal.readLine().trimmed() == "ready",
                 qPrintable(portal.readAll()));
        const auto stopPortal = qScopeGuard([&portal] {
            portal.kill();
            portal.waitForFinished();
        });

        QProcess glimmet;
        glimmet.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment environment = m_session.programEnvironment();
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
        const auto stop = qScopeGuard([&glimmet] {
            if (glimmet.state() != QProcess::NotRunning) {
                glimmet.kill();
                glimmet.waitForFinished();
            }
        });
        const auto failed = [&](const char* step) {
            QString output = QString::fromLocal8Bit(printed);
            // The protocol's messages are many: the window's last ones tell enough.
            output = output.right(6000);
            return QStringLiteral("%1; the program's output (end):\n%2\nthe window:\n%3\n%4")
                .arg(QLatin1String(step), output, probe().join(QLatin1Char('\n')),
                     m_session.logs().right(4000));
        };
#define WAIT_FOR(condition, step)                                                                  \
    QTRY_VERIFY2_WITH_TIMEOUT((has(QStringLiteral("animating=0")) && (condition)) ||               \
                                  glimmet.state() == QProcess::NotRunning,                         \
                              qPrintable(failed(step)), 30000);                                    \
    QVERIFY2(glimmet.state() == QProcess::Running, qPrintable(failed(step)))

        // The whole output is the window's, with no decoration: the bars are its top.
        WAIT_FOR(has(QStringLiteral("exposed=1")) &&
                     screens().contains(QStringLiteral("QRCodeListTVC")) &&
                     has(QStringLiteral("size=%1x%2").arg(logicalWidth).arg(logicalHeight)),
                 "the list, filling the output");
        QVERIFY2(has(QStringLiteral("frame=0,0,0,0")), qPrintable(failed("no decoration")));

        // Dark, as the portal said at the start; light once it says so.
        WAIT_FOR(has(QStringLiteral("dark=1")), "the list, dark");
        QTRY_VERIFY2_WITH_TIMEOUT(lightness(m_session.shot(QStringLiteral("list-dark.png"))) < 64,
                                  qPrintable(failed("the dark list's picture")), 10000);
        portal.write("2\n");
        WAIT_FOR(has(QStringLiteral("dark=0")), "the list, light after the portal's change");
        QTRY_VERIFY2_WITH_TIMEOUT(lightness(m_session.shot(QStringLiteral("list.png"))) > 192,
                                  qPrintable(failed("the light list's picture")), 10000);

        // The search field takes the focus: the keyboard comes up and the window is given the
        // room above it, which it takes whole.
        QVERIFY(!m_session.keyboardVisible());
        QVERIFY(
            PhoneSession::keys({QStringLiteral("-M"), QStringLiteral("ctrl"), QStringLiteral("f"),
                                QStringLiteral("-m"), QStringLiteral("ctrl")}));
        WAIT_FOR(has(QStringLiteral("focusClass=QLineEdit")), "the search field focused");
        QTRY_VERIFY2_WITH_TIMEOUT(m_session.keyboardVisible(),
                                  qPrintable(failed("the keyboard up for the search field")),
                                  10000);
        QTRY_VERIFY2_WITH_TIMEOUT(lastConfigure(printed).height() > 0 &&
                                      lastConfigure(printed).height() < logicalHeight,
                                  qPrintable(failed("phoc's smaller size")), 10000);
        const QSize asked = lastConfigure(printed);
        WAIT_FOR(has(QStringLiteral("size=%1x%2").arg(asked.width()).arg(asked.height())),
                 "the window at the size phoc asked for above the keyboard");

        // Escape ends the search: no field has the focus, the keyboard goes.
        QVERIFY(PhoneSession::keys({QStringLiteral("-k"), QStringLiteral("Escape")}));
        WAIT_FOR(!has(QStringLiteral("focusClass=QLineEdit")), "the search field let go");
        QTRY_VERIFY2_WITH_TIMEOUT(!m_session.keyboardVisible(),
                                  qPrintable(failed("the keyboard down")), 10000);
        WAIT_FOR(has(QStringLiteral("size=%1x%2").arg(logicalWidth).arg(logicalHeight)),
                 "the window at the output's size again");

        // A new code's page: its text field has the focus, the keyboard comes up again.
        QVERIFY(
            PhoneSession::keys({QStringLiteral("-M"), QStringLiteral("ctrl"), QStringLiteral("n"),
                                QStringLiteral("-m"), QStringLiteral("ctrl")}));
        WAIT_FOR(screens().contains(QStringLiteral("QRCodeTVC")), "the new code's page");
        // Tab to its text, as a keyboard's owner would tap it.
        for (int tab = 0; tab < 12 && !editing(); ++tab) {
            const QString before = focusLines();
            QVERIFY(PhoneSession::keys({QStringLiteral("-k"), QStringLiteral("Tab")}));
            QTRY_VERIFY_WITH_TIMEOUT(focusLines() != before, 5000);
        }
        QVERIFY2(editing(), qPrintable(failed("Tab to the code's text")));
        QTRY_VERIFY2_WITH_TIMEOUT(m_session.keyboardVisible(),
                                  qPrintable(failed("the keyboard up for the code's text")), 10000);
        QTRY_VERIFY2_WITH_TIMEOUT(lastConfigure(printed).height() < logicalHeight,
                                  qPrintable(failed("phoc's smaller size, again")), 10000);
        const QSize page = lastConfigure(printed);
        WAIT_FOR(has(QStringLiteral("size=%1x%2").arg(page.width()).arg(page.height())),
                 "the page at the size phoc asked for above the keyboard");
        QVERIFY(!m_session.shot(QStringLiteral("code-keyboard.png")).isNull());

        QVERIFY(
            PhoneSession::keys({QStringLiteral("-M"), QStringLiteral("ctrl"), QStringLiteral("q"),
                                QStringLiteral("-m"), QStringLiteral("ctrl")}));
        QVERIFY2(glimmet.waitForFinished(30000), qPrintable(failed("quitting")));
        printed += glimmet.readAll();
        GlimmetTest::showSanitizerReport(glimmet.exitCode(), QString::fromLocal8Bit(printed));
        QCOMPARE(glimmet.exitStatus(), QProcess::NormalExit);
        QCOMPARE(glimmet.exitCode(), 0);
#undef WAIT_FOR
    }

private:
    // The last size phoc asked the window for (0 x 0 leaves the choice to the window).
    static QSize lastConfigure(const QByteArray& printed)
    {
        static const QRegularExpression configure(
            QStringLiteral("xdg_toplevel@\\d+\\.configure\\((\\d+), (\\d+),"));
        QSize size;
        auto matches = configure.globalMatch(QString::fromLatin1(printed));
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
        }
        return size;
    }

    static QString focusLines()
    {
        return value(QStringLiteral("focus")) + QLatin1Char('\n') +
               value(QStringLiteral("focusClass")) + QLatin1Char('\n') +
               value(QStringLiteral("focusAt"));
    }

    // A text field or editor has the focus.
    static bool editing()
    {
        static const QRegularExpression field(QStringLiteral("(LineEdit|TextEdit|TextField)$"));
        return field.match(value(QStringLiteral("focusClass"))).hasMatch();
    }

    static QStringList screens()
    {
        for (const QString& line : probe()) {
            if (line.startsWith(QLatin1String("screens=")))
                return line.mid(8).split(QLatin1Char(','));
        }
        return {};
    }

    PhoneSession m_session;
};

GLIMMET_TEST_GUILESS_MAIN(TestPhoneShell)
#include "tst_phoneshell.moc"
