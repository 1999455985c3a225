#pragma once

// A service a test starts for itself (a compositor, an X server): a child of this test alone,
// ended when the object goes and by the kernel if the test dies first (a time-out or a crash
// never leaves one running). Its output goes to a log file, shown when it fails.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace GlimmetTest {

class BackgroundProgram
{
public:
    BackgroundProgram() = default;
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;
    ~BackgroundProgram() { stop(); }

    // Starts `program` with `arguments` and this process's environment. `keptDescriptor`, when
    // given, stays open in the child under its own number (for programs that report through
    // a descriptor, such as Xvfb's -displayfd). False when the program could not be run.
    bool start(const QString& program, const QStringList& arguments, const QString& logPath,
               int keptDescriptor = -1)
    {
        m_log = logPath;
        std::vector<std::string> strings{QFile::encodeName(program).toStdString()};
        for (const QString& argument : arguments)
            strings.push_back(QFile::encodeName(argument).toStdString());
        std::vector<char*> argv;
        for (std::string& string : strings)
            argv.push_back(string.data());
        argv.push_back(nullptr);
        const std::string log = QFile::encodeName(logPath).toStdString();
        const pid_t parent = ::getpid();
        m_pid = ::fork();
        if (m_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent)
                ::_exit(1);
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out >= 0) {
                ::dup2(out, STDOUT_FILENO);
                ::dup2(out, STDERR_FILENO);
            }
            if (keptDescriptor >= 0)
                ::fcntl(keptDescriptor, F_SETFD, 0);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        return m_pid > 0;
    }

    // Whether the program still runs; one that ended is reaped.
    bool running()
    {
        if (m_pid <= 0)
            return false;
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        return true;
    }

    // SIGTERM, then SIGKILL if it has not ended within ten seconds.
    void stop()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (::waitpid(m_pid, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        m_pid = -1;
    }

    QString log() const
    {
        QFile file(m_log);
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

private:
    pid_t m_pid = -1;
    QString m_log;
};

} // namespace GlimmetTest
