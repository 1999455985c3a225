/*
 * Finds one light when constructed, either an LED folder or a video device with a flash control,
 * and switches it by writing a brightness file or setting the control. Lights that are on are also
 * kept in a process-wide set behind a mutex, which the quit handler walks to put them out. The set
 * holds plain pointers, so a torch takes itself out when destroyed.
 */
#include "Platform/LedTorch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

QMutex& litMutex()
{
    static QMutex mutex;
    return mutex;
}

QSet<LedTorch*>& lit()
{
    static QSet<LedTorch*> torches;
    return torches;
}

bool hasFlashControl(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    v4l2_queryctrl query = {};
    query.id = V4L2_CID_FLASH_LED_MODE;
    // The modes are numbered none 0, flash 1, torch 2, so a control whose maximum is 1 can flash
    // but not stay lit, and is turned down.
    const bool found = ::ioctl(fd, VIDIOC_QUERYCTRL, &query) == 0 &&
                       !(query.flags & V4L2_CTRL_FLAG_DISABLED) &&
                       query.maximum >= V4L2_FLASH_LED_MODE_TORCH;
    ::close(fd);
    return found;
}

} // namespace

QString LedTorch::ledFolder()
{
    const QString folder = qEnvironmentVariable("GLIMMET_LED_DIR");
    return folder.isEmpty() ? QStringLiteral("/sys/class/leds") : folder;
}

LedTorch::LedTorch(const QStringList& v4l2Devices)
{
    // A torch LED first (made for steady light), then a flash LED.
    const QDir folder(ledFolder());
    // The suffix loop is the outer one, so a torch LED wins over a flash LED whatever their names
    // sort like.
    for (const char* suffix : {":torch", ":flash"}) {
        const QStringList names =
            folder.entryList(QStringList{QStringLiteral("*") + QLatin1String(suffix)},
                             QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
        for (const QString& name : names) {
            const QString path = folder.filePath(name);
            if (!QFileInfo::exists(path + QStringLiteral("/brightness")))
                continue;
            // When the maximum cannot be read or is not positive, m_maxBrightness stays 1, which
            // still lights the LED.
            QFile max(path + QStringLiteral("/max_brightness"));
            if (max.open(QIODevice::ReadOnly)) {
                bool ok = false;
                const int value = max.readAll().trimmed().toInt(&ok);
                if (ok && value > 0)
                    m_maxBrightness = value;
            }
            m_led = path;
            return;
        }
    }
    for (const QString& device : v4l2Devices) {
        if (!device.isEmpty() && hasFlashControl(device)) {
            m_v4l2 = device;
            return;
        }
    }
}

LedTorch::~LedTorch()
{
    if (m_on)
        set(false, nullptr);
    // Done even if switching off failed: a pointer left in the set would dangle in switchAllOff().
    QMutexLocker lock(&litMutex());
    lit().remove(this);
}

bool LedTorch::set(bool on, QString* error)
{
    if (!isAvailable()) {
        if (error)
            *error = QStringLiteral("no torch on this device");
        return false;
    }
    const bool done =
        m_led.isEmpty() ? writeV4l2(on, error) : writeLed(on ? m_maxBrightness : 0, error);
    if (!done)
        return false;
    // Reached after a successful write, so a failed switch leaves both m_on and the set as they
    // were.
    m_on = on;
    QMutexLocker lock(&litMutex());
    if (on) {
        lit().insert(this);
        // The mutex held here also guards this flag. Without an application object it stays false,
        // and a later switch-on tries the connection again.
        static bool hooked = false;
        if (!hooked && QCoreApplication::instance()) {
            hooked = true;
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                             &LedTorch::switchAllOff);
        }
    } else {
        lit().remove(this);
    }
    return true;
}

void LedTorch::switchAllOff()
{
    QList<LedTorch*> torches;
    {
        // The list is copied and the lock released first, because set() takes the same
        // non-recursive mutex and removes entries from the set.
        QMutexLocker lock(&litMutex());
        torches = lit().values();
    }
    for (LedTorch* torch : torches)
        torch->set(false, nullptr);
}

bool LedTorch::writeLed(int value, QString* error)
{
    const QString path = m_led + QStringLiteral("/brightness");
    QFile file(path);
    // QFile buffers the write, so a refusal by the driver shows up at flush().
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(QByteArray::number(value) + '\n') < 0 || !file.flush()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool LedTorch::writeV4l2(bool on, QString* error)
{
    const int fd = ::open(QFile::encodeName(m_v4l2).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    v4l2_control control = {};
    control.id = V4L2_CID_FLASH_LED_MODE;
    control.value = on ? V4L2_FLASH_LED_MODE_TORCH : V4L2_FLASH_LED_MODE_NONE;
    const bool done = fd >= 0 && ::ioctl(fd, VIDIOC_S_CTRL, &control) == 0;
    // Saved at once, since close() may overwrite errno before the message is made.
    const int why = errno;
    if (fd >= 0)
        ::close(fd);
    if (!done && error)
        *error = QStringLiteral("%1: %2").arg(m_v4l2, QString::fromLocal8Bit(std::strerror(why)));
    return done;
}
