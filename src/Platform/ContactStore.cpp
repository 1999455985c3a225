/*
 * Chooses the address book from the settings, keeps one shared instance of it and runs its
 * blocking calls on worker threads. A background call takes a shared pointer to the store on the
 * calling thread, the worker fills a small result struct, and a future watcher then hands that
 * struct to the caller's callback. The slot that holds the store has no lock, so the calls that
 * read or replace it belong on one thread.
 */
#include "Platform/ContactStore.h"

#include "Platform/EdsContactStore.h"
#include "Platform/Settings.h"
#include "Platform/VdirContactStore.h"

#include <QDir>
#include <QFutureWatcher>
#include <QObject>
#include <QStandardPaths>
#include <QtConcurrent>

namespace {

// Shared so that work running on a worker thread keeps its store alive when a test replaces
// the shared one meanwhile.
std::shared_ptr<ContactStore>& current()
{
    static std::shared_ptr<ContactStore> store;
    return store;
}

std::shared_ptr<ContactStore> sharedPointer()
{
    // Called to fill an empty slot, so that the copy returned below is not null.
    ContactStore::shared();
    return current();
}

} // namespace

ContactStore& ContactStore::shared()
{
    if (!current())
        current() = fromSettings();
    return *current();
}

void ContactStore::setShared(std::unique_ptr<ContactStore> store)
{
    current() = std::move(store);
}

QString ContactStore::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/kpeoplevcard");
}

std::unique_ptr<ContactStore> ContactStore::fromSettings()
{
    const Settings& settings = Settings::shared();
    const QString backend = settings.text(Settings::Key::ContactsBackend).trimmed().toLower();
    QString folder = settings.text(Settings::Key::ContactsFolder).trimmed();
    if (folder.isEmpty())
        folder = defaultFolder();
    // Only a leading "~/" is expanded. mid(1) keeps the slash: with the home /home/u, "~/cards"
    // becomes /home/u/cards.
    if (folder.startsWith(QLatin1String("~/")))
        folder = QDir::homePath() + folder.mid(1);

    if (backend == QLatin1String("eds"))
        return std::make_unique<EdsContactStore>();
    if (backend == QLatin1String("vdir"))
        return std::make_unique<VdirContactStore>(folder);
    // "auto", and anything unknown.
    if (EdsContactStore::serviceAnswers())
        return std::make_unique<EdsContactStore>();
    return std::make_unique<VdirContactStore>(folder);
}

namespace {

// Runs `work` on a worker thread and hands its result to `done` on the thread of `context`.
// The watcher belongs to `context`, so a context deleted meanwhile takes the answer with it.
template<typename Result>
void runInBackground(QObject* context, std::function<Result()> work,
                     std::function<void(const Result&)> done)
{
    auto* watcher = new QFutureWatcher<Result>(context);
    // Connected before setFuture(), so that a job that ends at once is still noticed. Deleting the
    // watcher does not stop the job; only its answer is dropped.
    QObject::connect(watcher, &QFutureWatcher<Result>::finished, watcher, [watcher, done] {
        if (done)
            done(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

struct AddResult
{
    bool added = false;
    QString error;
};

struct CardsResult
{
    QList<QByteArray> cards;
    QString error;
};

} // namespace

void ContactStore::addInBackground(const QByteArray& vcard, QObject* context, AddDone done)
{
    // Taken here and not inside the job, which therefore uses the store that was shared at the
    // time of the call.
    std::shared_ptr<ContactStore> store = sharedPointer();
    runInBackground<AddResult>(
        context,
        [store, vcard] {
            AddResult result;
            result.added = store->add(vcard, &result.error);
            return result;
        },
        [done = std::move(done)](const AddResult& result) {
            if (done)
                done(result.added, result.error);
        });
}

void ContactStore::cardsInBackground(QObject* context, CardsDone done)
{
    std::shared_ptr<ContactStore> store = sharedPointer();
    runInBackground<CardsResult>(
        context,
        [store] {
            CardsResult result;
            result.cards = store->cards(&result.error);
            return result;
        },
        [done = std::move(done)](const CardsResult& result) {
            if (done)
                done(result.cards, result.error);
        });
}
