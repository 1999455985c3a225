#include "Platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString AppPaths::dataDirectory()
{
    QString dir = qEnvironmentVariable("GLIMMET_DATA_DIR");
    if (dir.isEmpty()) {
        // Fixed folder name, independent of how the running binary names itself.
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
              QStringLiteral("/Glimmet");
    }
    // Created for the user alone: it holds the history of everything they scanned.
    if (!QFileInfo::exists(dir) && QDir().mkpath(dir))
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return QDir(dir).absolutePath();
}

QString AppPaths::filePath(const QString& name)
{
    return dataDirectory() + QLatin1Char('/') + name;
}
