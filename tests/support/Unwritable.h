#pragma once

// Makes a file or a folder unwritable, and the whole process unable to grow files, for as
// long as the guard lives: the failures a store meets on a read-only folder or a full disk.

#include <QFile>
#include <QString>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace GlimmetTest {

// Write permission taken away. The permission bits stop everyone but root, who is stopped by
// the immutable attribute instead (ext4, btrfs, xfs; not tmpfs): `ok()` false says neither
// works here, with `why()`.
class Unwritable
{
public:
    explicit Unwritable(const QString& path)
        : m_path(QFile::encodeName(path))
    {
        struct stat info = {};
        if (::stat(m_path.constData(), &info) != 0) {
            m_why = QStringLiteral("%1 does not exist").arg(path);
            return;
        }
        m_mode = info.st_mode & 07777;
        if (::geteuid() != 0) {
            m_applied = ::chmod(m_path.constData(), m_mode & ~0222) == 0;
            return;
        }
        m_applied = setImmutable(true);
        if (!m_applied)
            m_why = QStringLiteral("runs as root on a file system without the immutable "
                                   "attribute: %1 cannot be made read-only")
                        .arg(path);
    }
    ~Unwritable() { lift(); }
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;

    bool ok() const { return m_applied; }
    QString why() const { return m_why; }

    void lift()
    {
        if (!m_applied)
            return;
        if (::geteuid() != 0)
            ::chmod(m_path.constData(), m_mode);
        else
            setImmutable(false);
        m_applied = false;
    }

private:
    bool setImmutable(bool on) const
    {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QByteArray m_path;
    mode_t m_mode = 0;
    bool m_applied = false;
    QString m_why;
};

// A full disk: no file of this process grows past `bytes` (writes fail with EFBIG instead of
// the process being signalled) until the guard goes.
class DiskFull
{
public:
    explicit DiskFull(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~DiskFull()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

private:
    rlimit m_previous = {};
    void (*m_handler)(int) = nullptr;
};

} // namespace GlimmetTest
