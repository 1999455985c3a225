#include "Platform/ContactStore.h"

#include "Platform/EdsContactStore.h"
#include "Platform/Settings.h"
#include "Platform/VdirContactStore.h"

#include <QDir>
#include <QFuture>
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

void ContactStore::addInBackground(const QByteArray& vcard, QObject* context, AddDone done)
{
    struct Result
    {
        bool added = false;
        QString error;
    };
    std::shared_ptr<ContactStore> store = sharedPointer();
    QtConcurrent::run([store, vcard] {
        Result result;
        result.added = store->add(vcard, &result.error);
        return result;
    }).then(context, [done = std::move(done)](const Result& result) {
        if (done)
            done(result.added, result.error);
    });
}

void ContactStore::cardsInBackground(QObject* context, CardsDone done)
{
    struct Result
    {
        QList<QByteArray> cards;
        QString error;
    };
    std::shared_ptr<ContactStore> store = sharedPointer();
    QtConcurrent::run([store] {
        Result result;
        result.cards = store->cards(&result.error);
        return result;
    }).then(context, [done = std::move(done)](const Result& result) {
        if (done)
            done(result.cards, result.error);
    });
}
