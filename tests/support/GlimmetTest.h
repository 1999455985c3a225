#pragma once

// The one start every test binary shares. Before anything else runs, the data folder and the
// XDG folders point into a fresh temporary folder, whatever the environment says, so that no
// test, however it is started (ctest, an IDE, by hand), can read or write a user's real data.

#include <QCoreApplication>
#if __has_include(<QApplication>)
#include <QApplication>
#define GLIMMET_TEST_HAS_WIDGETS 1
#endif
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace GlimmetTest {

// The temporary home of this test run; removed when the binary ends.
inline QTemporaryDir& runDirectory()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/glimmet-test-XXXXXX"));
    return dir;
}

inline void isolate()
{
    QTemporaryDir& dir = runDirectory();
    if (!dir.isValid())
        qFatal("Cannot create a temporary folder for the test's data");
    const QString root = dir.path();
    const auto point = [&root](const char* variable, const char* folder) {
        const QString path = root + QLatin1Char('/') + QLatin1String(folder);
        QDir().mkpath(path);
        qputenv(variable, QFile::encodeName(path));
    };
    point("GLIMMET_DATA_DIR", "data");
    point("XDG_DATA_HOME", "xdg-data");
    point("XDG_CONFIG_HOME", "xdg-config");
    point("XDG_CACHE_HOME", "xdg-cache");
    point("XDG_STATE_HOME", "xdg-state");
    // No session bus but one a test starts itself (a test run again inside a private bus is
    // marked GLIMMET_TEST_PRIVATE_BUS): the desktop's is not touched, and libdbus does not
    // launch one of its own (on a display, that one outlives the test).
    if (qgetenv("GLIMMET_TEST_PRIVATE_BUS") != "1")
        qputenv("DBUS_SESSION_BUS_ADDRESS",
                "unix:path=" + QFile::encodeName(root + QStringLiteral("/no-session-bus")));
    // Nor the machine's system bus, where a desktop runs GeoClue, NetworkManager and logind:
    // a test that needs one of them starts a stand-in on a bus of its own.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS",
            "unix:path=" + QFile::encodeName(root + QStringLiteral("/no-system-bus")));
}

// Where a test finds the checkout, the shared fixtures and the program. Test objects name no
// path of their checkout (so a compiler cache serves them to another clone, such as CI's, as
// well): CMake writes the paths into glimmet-test-paths.txt beside the test programs, and
// these read it (GlimmetTest.cpp).

// A file or folder of the checkout: "tests/support/camera_portal.py", "src".
QString sourcePath(const QString& relative);

// A file or folder of this repository's fixtures (tests/data): "symbols/qr_code.png".
QString testDataPath(const QString& relative);

// A file or folder of the shared fixtures and real-world samples beside the checkout
// (../shared: "samples/vcards", "testdata/…"), or of the folder GLIMMET_SHARED_DIR names in
// the environment. A clone on its own has none of them.
QString sharedPath(const QString& relative);

// Whether the shared fixtures are there at all.
bool hasShared();

// The glimmet program of this build, for tests that run it as a person would.
QString glimmetBinary();

// Starts this test binary as a child on `dataDirectory` (a temporary folder of the test's
// own); the binary must end with GLIMMET_TEST_GUILESS_MAIN_WITH_CHILD.
inline void startChild(QProcess& process, const QString& dataDirectory)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("GLIMMET_TEST_CHILD"), dataDirectory);
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationFilePath(), {});
}

} // namespace GlimmetTest

// Skips the test function (from its _data function too) when the shared fixtures are not
// beside the checkout at all, saying so in one line. When they are, a file or folder of them
// that is missing fails the test: a fixture that went away must not pass for a skip.
#define GLIMMET_REQUIRE_SHARED(relative)                                                           \
    do {                                                                                           \
        if (!GlimmetTest::hasShared())                                                             \
            QSKIP("needs the shared samples (../shared), which are not beside this clone");        \
        if (!QFileInfo::exists(GlimmetTest::sharedPath(QStringLiteral(relative))))                 \
            QFAIL(qPrintable(GlimmetTest::sharedPath(QStringLiteral(relative)) +                   \
                             QStringLiteral(" is missing from the shared samples")));              \
    } while (false)

// The mains below leave out Qt Test's QTEST_SET_MAIN_SOURCE_PATH (for QFINDTESTDATA, which no
// test uses): it would write the checkout's path into every test object.

#ifdef GLIMMET_TEST_HAS_WIDGETS
// For tests of widgets and screens (they link glimmet_ui).
#define GLIMMET_TEST_MAIN(TestObject)                                                              \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        GlimmetTest::isolate();                                                                    \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
#endif

// For a core test that also starts its own binary as a child process, to watch what a
// whole process does (how it ends, what it prints). Started with GLIMMET_TEST_CHILD set to a
// data folder of the parent's making, the binary runs `child()` (returning the exit status)
// on that folder instead of the tests; see GlimmetTest::startChild.
#define GLIMMET_TEST_GUILESS_MAIN_WITH_CHILD(TestObject, child)                                    \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        GlimmetTest::isolate();                                                                    \
        QCoreApplication app(argc, argv);                                                          \
        if (qEnvironmentVariableIsSet("GLIMMET_TEST_CHILD")) {                                     \
            qputenv("GLIMMET_DATA_DIR", qgetenv("GLIMMET_TEST_CHILD"));                            \
            return child();                                                                        \
        }                                                                                          \
        TestObject tc;                                                                             \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

// For tests of the core and the command line, which never need a window.
#define GLIMMET_TEST_GUILESS_MAIN(TestObject)                                                      \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        GlimmetTest::isolate();                                                                    \
        QCoreApplication app(argc, argv);                                                          \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
