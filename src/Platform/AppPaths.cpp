#include "Platform/AppPaths.h"

#include <QDir>
#include <QStandardPaths>

QString AppPaths::dataDirectory()
{
    QString dir = qEnvironmentVariable("GLIMMET_DATA_DIR");
    if (dir.isEmpty()) {
        // Fixed folder name, independent of how the running binary names itself.
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
              QStringLiteral("/Glimmet");
    }
    QDir().mkpath(dir);
    return QDir(dir).absolutePath();
}

QString AppPaths::filePath(const QString& name)
{
    return dataDirectory() + QLatin1Char('/') + name;
}
