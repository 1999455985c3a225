/*
 * Holds one calendar for the whole process and runs additions to a calendar on a worker thread.
 * The first call of shared() looks for the calendar service unless setShared() came before it, and
 * the result is kept under a mutex that also covers the probe.
 */
#include "Platform/CalendarStore.h"

#include "Platform/EdsCalendarStore.h"

#include <QFutureWatcher>
#include <QMutex>
#include <QPointer>
#include <QtConcurrent>

namespace {

struct Shared
{
    QMutex mutex;
    bool chosen = false;
    std::unique_ptr<CalendarStore> store;
};

Shared& shared()
{
    static Shared instance;
    return instance;
}

} // namespace

CalendarStore* CalendarStore::shared()
{
    // The leading :: reaches the file's own function; a plain shared() would name this member.
    Shared& s = ::shared();
    QMutexLocker lock(&s.mutex);
    if (!s.chosen) {
        // Set whatever the probe says, so a missing service is remembered as null and not asked
        // for again.
        s.chosen = true;
        if (EdsCalendarStore::serviceAnswers())
            s.store = std::make_unique<EdsCalendarStore>();
    }
    return s.store.get();
}

void CalendarStore::setShared(std::unique_ptr<CalendarStore> store)
{
    Shared& s = ::shared();
    QMutexLocker lock(&s.mutex);
    // The store held before is destroyed here, so pointers shared() gave out earlier end with it.
    s.store = std::move(store);
    s.chosen = true;
}

void CalendarStore::addInBackground(CalendarStore* store, const QByteArray& icalendar,
                                    QObject* context, AddDone done)
{
    struct Answer
    {
        bool added = false;
        QString error;
    };
    auto* watcher = new QFutureWatcher<Answer>();
    // Connected before setFuture(), so a quick answer cannot finish unheard.
    QObject::connect(watcher, &QFutureWatcher<Answer>::finished, context,
                     [watcher, done = std::move(done)] {
                         const Answer answer = watcher->result();
                         watcher->deleteLater();
                         done(answer.added, answer.error);
                     });
    // Without its context the answer is nobody's; the watcher goes with the context.
    QObject::connect(context, &QObject::destroyed, watcher, &QObject::deleteLater);
    // The text is copied into the task but the store is a bare pointer: it must live until add()
    // returns.
    watcher->setFuture(QtConcurrent::run([store, icalendar] {
        Answer answer;
        answer.added = store->add(icalendar, &answer.error);
        return answer;
    }));
}
