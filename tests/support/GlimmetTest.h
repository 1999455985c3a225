#pragma once

// The one start every test binary shares. Before anything else runs, the data folder and the
// XDG folders point into a fresh temporary folder, whatever the environment says, so that no
// test, however it is started (ctest, an IDE, by hand), can read or write a user's real data.

#include <QApplication>
#include <QByteArray>
#include <QDir>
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
}

} // namespace GlimmetTest

// For tests of widgets and screens.
#define GLIMMET_TEST_MAIN(TestObject)                                                          \
    int main(int argc, char* argv[])                                                           \
    {                                                                                          \
        GlimmetTest::isolate();                                                                \
        QApplication app(argc, argv);                                                          \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                               \
        TestObject tc;                                                                         \
        QTEST_SET_MAIN_SOURCE_PATH                                                             \
        return QTest::qExec(&tc, argc, argv);                                                  \
    }

// For tests of the core, which never needs a window.
#define GLIMMET_TEST_GUILESS_MAIN(TestObject)                                                  \
    int main(int argc, char* argv[])                                                           \
    {                                                                                          \
        GlimmetTest::isolate();                                                                \
        QCoreApplication app(argc, argv);                                                      \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                               \
        TestObject tc;                                                                         \
        QTEST_SET_MAIN_SOURCE_PATH                                                             \
        return QTest::qExec(&tc, argc, argv);                                                  \
    }
