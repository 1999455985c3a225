#pragma once

// A private PipeWire for tests: a session bus of its own (dbus-daemon), PipeWire and
// WirePlumber in a runtime folder of their own, and virtual cameras showing still pictures
// (support/test_camera.cpp, a Video/Source node each). This process is pointed at them
// (PIPEWIRE_RUNTIME_DIR, DBUS_SESSION_BUS_ADDRESS) before anything connects; everything
// started goes away with the harness. Needs the Debian packages pipewire, pipewire-bin,
// wireplumber, dbus-daemon and gstreamer1.0-pipewire. The virtual camera program
// (glimmet_test_camera) is found next to the test program or in ../tests (benchmarks), or
// where GLIMMET_TEST_CAMERA says.
//
// Each harness is a world of its own (runtime folder, bus, daemons), so several test programs
// can use one at the same time.
//
//   GlimmetTest::PipeWireHarness pipewire;
//   QVERIFY2(pipewire.start(), qPrintable(pipewire.why()));
//   QVERIFY2(pipewire.addCamera("cam-a", "Camera A", picture), qPrintable(pipewire.why()));

#include "PrivateBus.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <map>
#include <memory>
#include <sys/prctl.h>

namespace GlimmetTest {

class PipeWireHarness
{
public:
    PipeWireHarness() = default;
    PipeWireHarness(const PipeWireHarness&) = delete;
    PipeWireHarness& operator=(const PipeWireHarness&) = delete;
    ~PipeWireHarness() { stop(); }

    // Why the last step failed.
    QString why() const { return m_why; }
    QString runtimeDir() const { return m_dir ? m_dir->path() : QString(); }
    QString socketPath() const { return runtimeDir() + QStringLiteral("/pipewire-0"); }
    QString busAddress() const { return m_busAddress; }
    // The environment the harness's processes run in (for more of them).
    QProcessEnvironment environment() const { return m_environment; }

    // The bus only (for tests that want PipeWire absent): this process is pointed at it, and
    // PipeWire's clients at an empty runtime folder.
    bool startBus()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid())
            return fail(QStringLiteral("no temporary folder"));
        for (const char* sub : {"state", "config", "data"})
            QDir(m_dir->path()).mkpath(QLatin1String(sub));
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir->path());
        m_environment.insert(QStringLiteral("PIPEWIRE_RUNTIME_DIR"), m_dir->path());
        m_environment.insert(QStringLiteral("XDG_STATE_HOME"),
                             m_dir->path() + QStringLiteral("/state"));
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                             m_dir->path() + QStringLiteral("/config"));
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"),
                             m_dir->path() + QStringLiteral("/data"));
        m_environment.insert(QStringLiteral("HOME"), m_dir->path());
        m_environment.remove(QStringLiteral("PIPEWIRE_REMOTE"));
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return fail(QStringLiteral("dbus-daemon is missing (Debian package dbus-daemon)"));
        // Only what the harness starts answers on its bus (no portal or other service of the
        // machine's): the stand-in portal owns its name itself.
        const QString config = PrivateBus::writeConfiguration(m_dir->path() + QStringLiteral("/bus"));
        if (config.isEmpty())
            return fail(QStringLiteral("cannot write the bus configuration"));
        auto& bus = process(QStringLiteral("dbus-daemon"));
        bus.setProcessChannelMode(QProcess::SeparateChannels);
        bus.start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                           QStringLiteral("--print-address=1")});
        if (!bus.waitForReadyRead(10000))
            return fail(QStringLiteral("dbus-daemon did not start: ") +
                        QString::fromLocal8Bit(bus.readAllStandardError()));
        m_busAddress = QString::fromUtf8(bus.readLine()).trimmed();
        m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
        for (const char* name : {"PIPEWIRE_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS"})
            qputenv(name, m_environment.value(QLatin1String(name)).toLocal8Bit());
        qunsetenv("PIPEWIRE_REMOTE");
        return true;
    }

    // Bus, PipeWire and WirePlumber; false with why() when any of them does not come up.
    bool start()
    {
        if (!startBus())
            return false;
        for (const char* tool : {"pipewire", "wireplumber", "pw-cli"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                return fail(QStringLiteral("%1 is missing (Debian packages pipewire, "
                                           "pipewire-bin, wireplumber)")
                                .arg(QLatin1String(tool)));
        }
        if (!launch(QStringLiteral("pipewire"), QStringLiteral("pipewire"), {}))
            return false;
        if (!waitFor([&] { return QFileInfo::exists(socketPath()); }))
            return fail(QStringLiteral("PipeWire made no socket in %1: %2")
                            .arg(runtimeDir(), output(QStringLiteral("pipewire"))));
        if (!launch(QStringLiteral("wireplumber"), QStringLiteral("wireplumber"), {}))
            return false;
        // WirePlumber links cameras to readers: it must be connected before any test reads.
        if (!waitFor([&] { return pwCli(QStringLiteral("ls Client")).contains("WirePlumber"); }))
            return fail(QStringLiteral("WirePlumber did not connect to PipeWire: ") +
                        output(QStringLiteral("wireplumber")));
        return true;
    }

    // A 1280 × 720 picture for a virtual camera: the symbol in the picture file `symbol` (none:
    // a blank page) on white paper on a grey desk, saved in the harness's folder (after
    // start()). Returns its path.
    QString scene(const QString& symbol) const
    {
        QImage image(1280, 720, QImage::Format_RGB32);
        image.fill(QColor(190, 186, 178));
        if (!symbol.isEmpty()) {
            QPainter painter(&image);
            const QImage code(symbol);
            QRect target(QPoint(), code.size() * std::max(1, 360 / code.height()));
            target.moveCenter(QPoint(640, 360));
            painter.fillRect(target.adjusted(-30, -30, 30, 30), Qt::white);
            painter.drawImage(target, code);
        }
        const QString path = QDir(runtimeDir())
                                 .filePath(symbol.isEmpty() ? QStringLiteral("blank.png")
                                                            : QFileInfo(symbol).fileName());
        image.save(path);
        return path;
    }

    // A virtual camera (node `nodeName`, shown as `description`) showing the picture `file`
    // as YUY2, 1280 × 720 at 10 frames a second unless `caps` names another size and rate
    // (for cameras that offer what Glimmet cannot read). It is our own PipeWire video source
    // (support/test_camera.cpp): readers may come and go as often as they like, and
    // removeCamera() takes its node away as unplugging a camera would.
    bool addCamera(const QString& nodeName, const QString& description, const QString& file,
                   const QString& caps = QStringLiteral(
                       "video/x-raw,format=YUY2,width=1280,height=720,framerate=10/1"))
    {
        const auto field = [&](const char* name) {
            const QRegularExpression pattern(
                QStringLiteral("%1=(?:\\(\\w+\\))?(\\w+)").arg(QLatin1String(name)));
            return pattern.match(caps).captured(1);
        };
        if (field("format") != QLatin1String("YUY2"))
            return fail(QStringLiteral("the virtual camera offers YUY2 only, not %1").arg(caps));
        const QStringList arguments{nodeName,       description,     file,
                                    field("width"), field("height"), field("framerate")};
        const QString program = cameraProgram();
        if (program.isEmpty())
            return fail(QStringLiteral("glimmet_test_camera is not next to %1 (build its target)")
                            .arg(QCoreApplication::applicationDirPath()));
        if (!launch(nodeName, program, arguments))
            return false;
        // Registered with PipeWire and ready for readers.
        if (!waitFor([&] { return output(nodeName).contains("ready") && hasNode(nodeName); }))
            return fail(QStringLiteral("the virtual camera %1 did not appear: %2")
                            .arg(nodeName, output(nodeName)));
        return true;
    }

    // Ends the virtual camera's process: its node goes away as an unplugged camera's would.
    bool removeCamera(const QString& nodeName)
    {
        end(nodeName);
        if (!waitFor([&] { return !hasNode(nodeName); }))
            return fail(QStringLiteral("the node %1 stayed").arg(nodeName));
        return true;
    }

    // Freezes a virtual camera's process (SIGSTOP; its node stays, no frame comes) or thaws it.
    bool freeze(const QString& nodeName, bool frozen)
    {
        auto found = m_processes.find(nodeName);
        return found != m_processes.end() &&
               ::kill(pid_t(found->second->processId()), frozen ? SIGSTOP : SIGCONT) == 0;
    }

    bool hasNode(const QString& nodeName) const
    {
        return pwCli(QStringLiteral("ls Node"))
            .contains(QStringLiteral("node.name = \"%1\"").arg(nodeName).toUtf8());
    }

    QByteArray pwCli(const QString& command) const
    {
        QProcess cli;
        cli.setProcessEnvironment(m_environment);
        cli.start(QStringLiteral("pw-cli"), QProcess::splitCommand(command));
        cli.waitForFinished(10000);
        return cli.readAllStandardOutput();
    }

    // Starts one more process in the harness's environment, ended with it.
    bool launch(const QString& name, const QString& program, const QStringList& arguments)
    {
        auto& started = process(name);
        started.setProcessEnvironment(m_environment);
        started.setProcessChannelMode(QProcess::MergedChannels);
        started.start(program, arguments);
        if (!started.waitForStarted(10000))
            return fail(QStringLiteral("%1 did not start: %2").arg(name, started.errorString()));
        return true;
    }

    QString output(const QString& name)
    {
        if (m_processes.count(name) == 0)
            return {};
        m_output[name] += QString::fromLocal8Bit(m_processes[name]->readAll());
        return m_output[name].right(2000);
    }

    void end(const QString& name)
    {
        auto found = m_processes.find(name);
        if (found == m_processes.end())
            return;
        QProcess* ended = found->second.get();
        QObject::disconnect(ended, nullptr, nullptr, nullptr);
        ended->terminate();
        if (!ended->waitForFinished(5000)) {
            ended->kill();
            ended->waitForFinished(5000);
        }
        m_processes.erase(found);
    }

    void stop()
    {
        // Readers first, the services after them, the bus last.
        QStringList names;
        for (const auto& [name, started] : m_processes)
            names.append(name);
        for (const char* last : {"wireplumber", "pipewire", "dbus-daemon"}) {
            names.removeAll(QLatin1String(last));
            names.append(QLatin1String(last));
        }
        for (const QString& name : names)
            end(name);
        m_dir.reset();
    }

    // Polls `condition` until it holds, for at most 20 s (readiness of other processes).
    template<typename Condition> static bool waitFor(Condition condition, int ms = 20000)
    {
        const QDeadlineTimer deadline(ms);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(50);
        }
        return true;
    }

private:
    bool fail(const QString& why)
    {
        m_why = why;
        return false;
    }

    static QString cameraProgram()
    {
        const QString asked = qEnvironmentVariable("GLIMMET_TEST_CAMERA");
        if (!asked.isEmpty())
            return asked;
        const QDir here(QCoreApplication::applicationDirPath());
        for (const char* path : {"glimmet_test_camera", "../tests/glimmet_test_camera"}) {
            const QFileInfo candidate(here.filePath(QLatin1String(path)));
            if (candidate.isExecutable())
                return candidate.absoluteFilePath();
        }
        return {};
    }

    QProcess& process(const QString& name)
    {
        end(name);
        m_output.remove(name);
        auto& slot = m_processes[name];
        slot = std::make_unique<QProcess>();
        // A test that crashes or is killed takes its daemons and cameras along: none stays
        // behind on a CI machine.
        slot->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        return *slot;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcessEnvironment m_environment;
    QString m_busAddress;
    QString m_why;
    std::map<QString, std::unique_ptr<QProcess>> m_processes;
    QMap<QString, QString> m_output;
};

} // namespace GlimmetTest
