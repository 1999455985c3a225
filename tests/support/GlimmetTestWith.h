#pragma once

// The shared start (GlimmetTest.h) for tests of widgets that must prepare the process before
// the application object exists, such as a display server of their own: an `Environment` is
// made after the isolation and before QApplication, and destroyed after it, whatever the
// tests' outcome.
//
// Such a binary is watched on its way out: once its tests are over it should end within
// seconds. One that hangs there (seen once in CI: every test passed, then nothing until
// ctest's time-out) is reported after a minute with the step it stopped in and where each of
// its threads waits, and then ended. A hang in our own objects' teardown fails the test; one
// inside Qt's platform teardown (QApplication's destructor, which talks to the display server)
// keeps the tests' own result, with the report.

#include "support/GlimmetTest.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

namespace GlimmetTest {

enum class Ending
{
    TestObject,  // the test object's destructor (the application's objects)
    Application, // QApplication's destructor (Qt's platform teardown)
    Environment, // the environment's destructor (the display server stopping)
    Exit,        // static destructors and exit handlers
};

inline std::atomic<int>& ending()
{
    static std::atomic<int> step{int(Ending::TestObject)};
    return step;
}

// Marks the last step once everything in main has gone.
struct ExitMark
{
    ~ExitMark() { ending() = int(Ending::Exit); }
};

inline void reportThreads()
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const auto read = [&](const char* name) {
            QFile file(tasks.filePath(task + QLatin1Char('/') + QLatin1String(name)));
            return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
        };
        std::fprintf(stderr, "  thread %s (%s): waits in %s, system call %s\n", qPrintable(task),
                     read("comm").constData(), read("wchan").constData(),
                     read("syscall").constData());
    }
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (gdb.isEmpty())
        return;
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);
    std::fflush(stderr);
    const std::string command = QFile::encodeName(gdb).toStdString() + " -p " +
                                std::to_string(::getpid()) +
                                " -batch -ex 'thread apply all bt 30' 1>&2 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "  (gdb could not read the stacks)\n");
}

inline void watchTheEnd(int status)
{
    std::thread([status] {
        std::this_thread::sleep_for(std::chrono::seconds(60));
        const int step = ending().load();
        static const char* const steps[] = {"the test object's destructor",
                                            "QApplication's destructor",
                                            "the environment's destructor", "the exit handlers"};
        std::fprintf(stderr,
                     "WARNING: the tests ended with status %d a minute ago, and the binary is "
                     "still in %s. Its threads:\n",
                     status, steps[step]);
        reportThreads();
        const bool ours = step != int(Ending::Application);
        std::fprintf(stderr, "%s\n",
                     ours ? "FAIL: our own teardown hangs."
                          : "Qt's platform teardown hangs; the tests' own status is kept.");
        std::fflush(stderr);
        std::_Exit(ours ? 1 : status);
    }).detach();
}

} // namespace GlimmetTest

#define GLIMMET_TEST_MAIN_WITH(TestClass, EnvironmentClass)                                        \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        GlimmetTest::isolate();                                                                    \
        GlimmetTest::ExitMark exitMark;                                                            \
        EnvironmentClass environment;                                                              \
        int status = 0;                                                                            \
        {                                                                                          \
            QApplication app(argc, argv);                                                          \
            app.setAttribute(Qt::AA_Use96Dpi, true);                                               \
            {                                                                                      \
                TestClass tc;                                                                      \
                status = QTest::qExec(&tc, argc, argv);                                            \
                GlimmetTest::watchTheEnd(status);                                                  \
            }                                                                                      \
            GlimmetTest::ending() = int(GlimmetTest::Ending::Application);                         \
        }                                                                                          \
        GlimmetTest::ending() = int(GlimmetTest::Ending::Environment);                             \
        return status;                                                                             \
    }
