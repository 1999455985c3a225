#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>

namespace GlimmetTest {

// The next non-empty line a stand-in printed, waiting up to `timeoutMs` for it (a line may
// come in more than one piece); empty when none came.
inline QString nextOutputLine(QProcess& process, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        while (process.canReadLine()) {
            const QString line = QString::fromUtf8(process.readLine().trimmed());
            if (!line.isEmpty())
                return line;
        }
        process.waitForReadyRead(100);
    }
    return {};
}

} // namespace GlimmetTest
