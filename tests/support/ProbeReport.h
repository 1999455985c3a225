#pragma once

// What the probe plugin (tests/App/probe) reports of a running glimmet: the "key=value" lines
// it writes to the file a test names in GLIMMET_PROBE_FILE, read back as they stand now.

#include "support/GlimmetTest.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace GlimmetTest::Probe {

// The file to hand the program in GLIMMET_PROBE_FILE.
inline QString probeFile()
{
    return GlimmetTest::runDirectory().path() + QStringLiteral("/probe.txt");
}

// The lines written so far.
inline QStringList probe()
{
    QFile file(probeFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Whether a line starts with LINE.
inline bool has(const QString& line)
{
    const QStringList lines = probe();
    return std::any_of(lines.begin(), lines.end(),
                       [&line](const QString& l) { return l.startsWith(line); });
}

// The value of KEY's line; empty when there is none.
inline QString value(const QString& key)
{
    for (const QString& line : probe()) {
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return {};
}

} // namespace GlimmetTest::Probe
