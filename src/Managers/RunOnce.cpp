/*
 * Keeps one process-wide set of tokens and runs an action only when its token is new.
 */
#include "Managers/RunOnce.h"

#include <QMutex>
#include <QSet>

void runOnce(const QString& token, const std::function<void()>& action)
{
    static QMutex mutex;
    static QSet<QString> seen;
    // Not recursive and still held during the action, so the action must not call runOnce()
    // itself.
    QMutexLocker locker(&mutex);
    if (seen.contains(token))
        return;
    seen.insert(token);
    if (action)
        action();
}
