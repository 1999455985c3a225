#include "support/GlimmetTest.h"

#include <QFile>
#include <QHash>

namespace {

// glimmet-test-paths.txt beside the test program: one "name=path" a line, written by CMake
// (tests/CMakeLists.txt). Read once; a test program without it cannot find its fixtures, so
// it stops at once and says why.
const QHash<QString, QString>& paths()
{
    static const QHash<QString, QString> read = [] {
        // /proc/self/exe rather than QCoreApplication: it answers before the application
        // object exists too.
        const QFileInfo program(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
        QFile file(program.absolutePath() + QStringLiteral("/glimmet-test-paths.txt"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            qFatal("%s: %s (CMake writes it beside the test programs)", qPrintable(file.fileName()),
                   qPrintable(file.errorString()));
        QHash<QString, QString> entries;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const qsizetype equals = line.indexOf('=');
            if (equals > 0)
                entries.insert(QString::fromUtf8(line.left(equals)),
                               QFile::decodeName(line.mid(equals + 1)));
        }
        return entries;
    }();
    return read;
}

QString entry(const char* name)
{
    const QString value = paths().value(QLatin1String(name));
    if (value.isEmpty())
        qFatal("glimmet-test-paths.txt names no %s", name);
    return value;
}

} // namespace

QString GlimmetTest::sourcePath(const QString& relative)
{
    return entry("source") + QLatin1Char('/') + relative;
}

QString GlimmetTest::testDataPath(const QString& relative)
{
    return sourcePath(QStringLiteral("tests/data/") + relative);
}

QString GlimmetTest::sharedPath(const QString& relative)
{
    // Set by hand, it points a build without ../shared beside it (a worktree) at the samples.
    const QString chosen = qEnvironmentVariable("GLIMMET_SHARED_DIR");
    return (chosen.isEmpty() ? entry("shared") : chosen) + QLatin1Char('/') + relative;
}

bool GlimmetTest::hasShared()
{
    return QFileInfo(sharedPath(QString())).isDir();
}

QString GlimmetTest::glimmetBinary()
{
    return entry("glimmet");
}
