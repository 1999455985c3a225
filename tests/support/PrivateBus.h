#pragma once

// A session bus of a test's own that offers only what the test starts. The machine's
// session.conf lists the standard service folders (/usr/share/dbus-1/services, the XDG data
// folders, systemd's user units), so on a desktop a name a test waits to own itself (a
// portal, NetworkManager's stand-in) is activated from the real service first and the test
// talks to that. This bus's configuration names no service folder but one of the test's own,
// into which a test may copy the few real services it does mean to start (EDS for the address
// book test).
//
//   GlimmetTest::PrivateBus bus;
//   QVERIFY2(bus.start(), qPrintable(bus.why()));
//   qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace GlimmetTest {

class PrivateBus
{
public:
    PrivateBus() = default;
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    ~PrivateBus() { stop(); }

    // Writes the configuration into FOLDER: the bus listens on FOLDER/bus and activates only
    // the services in FOLDER/services. Returns the configuration's path, or empty.
    static QString writeConfiguration(const QString& folder)
    {
        const QString services = folder + QStringLiteral("/services");
        if (!QDir().mkpath(services))
            return {};
        const QString path = folder + QStringLiteral("/bus.conf");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        const QString text = QStringLiteral(
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig>\n"
            "  <type>session</type>\n"
            "  <keep_umask/>\n"
            "  <listen>unix:path=%1/bus</listen>\n"
            "  <auth>EXTERNAL</auth>\n"
            "  <servicedir>%2</servicedir>\n"
            "  <policy context=\"default\">\n"
            "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
            "    <allow eavesdrop=\"true\"/>\n"
            "    <allow own=\"*\"/>\n"
            "  </policy>\n"
            "</busconfig>\n")
                                 .arg(folder.toHtmlEscaped(), services.toHtmlEscaped());
        if (file.write(text.toUtf8()) < 0 || !file.flush())
            return {};
        return path;
    }

    // Copies the machine's service files whose names start with one of PREFIXES into FOLDER's
    // service folder, so this bus can start those services and no others. False when one of
    // them is not installed.
    static bool offerSystemServices(const QString& folder, const QStringList& prefixes,
                                    QString* why = nullptr)
    {
        const QDir system(QStringLiteral("/usr/share/dbus-1/services"));
        for (const QString& prefix : prefixes) {
            const QStringList names =
                system.entryList({prefix + QStringLiteral("*.service")}, QDir::Files);
            if (names.isEmpty()) {
                if (why)
                    *why = QStringLiteral("no D-Bus service %1* in %2").arg(prefix, system.path());
                return false;
            }
            for (const QString& name : names) {
                const QString target = folder + QStringLiteral("/services/") + name;
                QFile::remove(target);
                if (!QFile::copy(system.filePath(name), target)) {
                    if (why)
                        *why = QStringLiteral("cannot copy %1").arg(name);
                    return false;
                }
            }
        }
        return true;
    }

    QString why() const { return m_why; }
    QString address() const { return m_address; }
    // The folder the bus lives in; its services/ subfolder is all it can activate.
    QString folder() const { return m_folder; }

    // Starts the bus in FOLDER (a temporary folder of its own when empty).
    bool start(const QString& folder = {})
    {
        stop();
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return fail(QStringLiteral("dbus-daemon is missing (Debian package dbus-daemon)"));
        m_folder = folder;
        if (m_folder.isEmpty()) {
            m_dir = std::make_unique<QTemporaryDir>();
            if (!m_dir->isValid())
                return fail(QStringLiteral("no temporary folder"));
            m_folder = m_dir->path();
        }
        const QString config = writeConfiguration(m_folder);
        if (config.isEmpty())
            return fail(QStringLiteral("cannot write the bus configuration in ") + m_folder);
        m_daemon = std::make_unique<QProcess>();
        m_daemon->setProcessChannelMode(QProcess::SeparateChannels);
        m_daemon->start(daemon, {QStringLiteral("--config-file=") + config,
                                 QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_daemon->waitForReadyRead(10000))
            return fail(QStringLiteral("dbus-daemon did not start: ") +
                        QString::fromLocal8Bit(m_daemon->readAllStandardError()));
        m_address = QString::fromUtf8(m_daemon->readLine()).trimmed();
        if (m_address.isEmpty())
            return fail(QStringLiteral("dbus-daemon printed no address"));
        return true;
    }

    void stop()
    {
        if (m_daemon && m_daemon->state() != QProcess::NotRunning) {
            m_daemon->terminate();
            if (!m_daemon->waitForFinished(5000)) {
                m_daemon->kill();
                m_daemon->waitForFinished(5000);
            }
        }
        m_daemon.reset();
        m_address.clear();
    }

private:
    bool fail(const QString& why)
    {
        m_why = why;
        return false;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_daemon;
    QString m_folder;
    QString m_address;
    QString m_why;
};

} // namespace GlimmetTest
