#pragma once

// Evolution Data Server for a test: the test program starts itself again inside a private
// session bus (dbus-run-session) that offers EDS's own services and nothing else of the
// machine's (PrivateBus.h), where the bus starts the source registry and the factories on
// demand with the test's temporary data folders. Nothing reaches the user's own data.
//
//   QString why;
//   QVERIFY2(GlimmetTest::EdsSession::installed({"org.gnome.evolution.dataserver.Sources5"}, &why),
//            qPrintable(why));
//   if (!GlimmetTest::EdsSession::onPrivateBus())
//       QFAIL(qPrintable(GlimmetTest::EdsSession::runAgainOnPrivateBus())); // only on failure

#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace GlimmetTest::EdsSession {

// GlimmetTest::isolate() keeps a bus this mark names instead of pointing the test at none.
inline constexpr const char* privateBusMark = "GLIMMET_TEST_PRIVATE_BUS";

// The program the bus starts for a service, from its service file; empty when none.
inline QString serviceProgram(const QString& service)
{
    QStringList dirs =
        QString::fromLocal8Bit(qgetenv("XDG_DATA_DIRS")).split(u':', Qt::SkipEmptyParts);
    dirs << QStringLiteral("/usr/local/share") << QStringLiteral("/usr/share");
    for (const QString& dir : std::as_const(dirs)) {
        const QString path =
            dir + QStringLiteral("/dbus-1/services/") + service + QStringLiteral(".service");
        if (!QFile::exists(path))
            continue;
        QSettings file(path, QSettings::IniFormat);
        const QString exec = file.value(QStringLiteral("D-BUS Service/Exec")).toString();
        return exec.section(u' ', 0, 0);
    }
    return {};
}

// Whether every one of SERVICES is installed with its program; else why not.
inline bool installed(const QStringList& services, QString* why)
{
    for (const QString& service : services) {
        const QString program = serviceProgram(service);
        if (program.isEmpty() || !QFile::exists(program)) {
            *why = QStringLiteral("Evolution Data Server's service %1 is missing "
                                  "(Debian package evolution-data-server)")
                       .arg(service);
            return false;
        }
    }
    return true;
}

inline bool onPrivateBus()
{
    return qgetenv(privateBusMark) == "1";
}

// Runs this test program again on the private bus and ends the process with its result;
// returns only when that cannot be done, with why.
inline QString runAgainOnPrivateBus()
{
    const QString runner = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
    if (runner.isEmpty())
        return QStringLiteral("dbus-run-session is missing (Debian package dbus-daemon)");
    QTemporaryDir busFolder;
    const QString config = PrivateBus::writeConfiguration(busFolder.path());
    if (config.isEmpty())
        return QStringLiteral("cannot write the private bus's configuration");
    QString why;
    if (!PrivateBus::offerSystemServices(busFolder.path(),
                                         {QStringLiteral("org.gnome.evolution.dataserver.")}, &why))
        return why + QStringLiteral(" (Debian package evolution-data-server)");
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(privateBusMark), QStringLiteral("1"));
    // GLib would otherwise look for a settings daemon that is not on the private bus.
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    child.setProcessEnvironment(environment);
    child.start(runner, QStringList{QStringLiteral("--config-file=") + config, QStringLiteral("--"),
                                    QCoreApplication::applicationFilePath()} +
                            QCoreApplication::arguments().mid(1));
    if (!child.waitForStarted())
        return QStringLiteral("cannot start dbus-run-session: ") + child.errorString();
    child.waitForFinished(-1);
    const int code = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 1;
    std::fflush(stdout);
    std::exit(code);
}

} // namespace GlimmetTest::EdsSession
