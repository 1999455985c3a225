/*
 * Runs an action later on the application object's thread with a one-shot timer. Both runAfter()
 * overloads fix the deadline at the call; schedule() then starts the timer directly or, from
 * another thread, through a queued call.
 */
#include "Managers/RunAfter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <cmath>

namespace {

// hasContext tells "no context given" from "context destroyed", as the QPointer is null in both
// cases.
void schedule(QDeadlineTimer deadline, QPointer<const QObject> context, bool hasContext,
              std::function<void()> action)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    auto fire = [context, hasContext, action = std::move(action)]() {
        if (hasContext && !context)
            return;
        action();
    };
    auto start = [app, deadline, fire = std::move(fire)]() mutable {
        // Time spent in the queue counts: a 500 ms delay whose start ran 120 ms late gets a 380 ms
        // timer.
        const qint64 remaining = std::max<qint64>(0, deadline.remainingTime());
        QTimer::singleShot(std::chrono::milliseconds(remaining), Qt::PreciseTimer, app,
                           std::move(fire));
    };
    if (QThread::currentThread() == app->thread())
        start();
    else
        QMetaObject::invokeMethod(app, std::move(start), Qt::QueuedConnection);
}

QDeadlineTimer deadlineAfter(double seconds)
{
    // NaN and infinity count as no delay; 0.25 gives 250 ms.
    const double ms = std::isfinite(seconds) ? std::max(0.0, seconds * 1000.0) : 0.0;
    return QDeadlineTimer(static_cast<qint64>(std::llround(ms)), Qt::PreciseTimer);
}

} // namespace

void runAfter(double seconds, std::function<void()> action)
{
    schedule(deadlineAfter(seconds), nullptr, false, std::move(action));
}

void runAfter(double seconds, const QObject* context, std::function<void()> action)
{
    schedule(deadlineAfter(seconds), context, true, std::move(action));
}
