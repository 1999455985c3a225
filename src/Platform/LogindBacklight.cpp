/*
 * Picks one backlight device when constructed and sets its brightness through blocking D-Bus calls
 * to logind. Raising remembers the level found before the first raise; restoring, which the
 * destructor also does, sends that level back and forgets it. Levels are read from the device's
 * files, but never written there.
 */
#include "Platform/LogindBacklight.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>

namespace {

constexpr int timeoutMs = 2000;

std::optional<uint> readNumber(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    // Empty or non-numeric text leaves ok false and counts as unreadable, while 0 is a valid
    // reading.
    const uint value = file.readAll().trimmed().toUInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

LogindBacklight::LogindBacklight(const QString& folder)
    : m_folder(folder)
{
    // The first device (by name) with a brightness to set; a phone has one.
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const auto maximum = readNumber(dir.filePath(name + QStringLiteral("/max_brightness")));
        if (maximum && *maximum > 0 &&
            readNumber(dir.filePath(name + QStringLiteral("/brightness")))) {
            m_device = name;
            break;
        }
    }
}

LogindBacklight::~LogindBacklight()
{
    restore();
}

bool LogindBacklight::raiseToFull()
{
    if (m_device.isEmpty())
        return false;
    const QDir dir(m_folder + QLatin1Char('/') + m_device);
    const auto current = readNumber(dir.filePath(QStringLiteral("brightness")));
    const auto maximum = readNumber(dir.filePath(QStringLiteral("max_brightness")));
    if (!current || !maximum)
        return false;
    // Only the first raise stores the level: starting at 40 of 100, a second raise reads 100, yet
    // restore() still sends 40.
    if (!m_before)
        m_before = current;
    return setBrightness(*maximum);
}

void LogindBacklight::restore()
{
    if (!m_before)
        return;
    setBrightness(*m_before);
    // Forgetting the level makes a second restore, such as the destructor's, do nothing.
    m_before.reset();
}

bool LogindBacklight::setBrightness(uint value)
{
    // "auto" is the session of the caller.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"),
        QStringLiteral("/org/freedesktop/login1/session/auto"),
        QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("SetBrightness"));
    call << QStringLiteral("backlight") << m_device << value;
    // Holds the calling thread for up to timeoutMs; a timeout or refusal arrives as an error
    // message, giving false.
    const QDBusMessage reply = QDBusConnection::systemBus().call(call, QDBus::Block, timeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}
