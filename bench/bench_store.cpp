// Saving and fetching 100 000 codes through the store, next to the same work done directly
// with the SQLite C API. Prints the median of several runs and the ratios. Then what the
// store's syncing (WAL, synchronous=FULL: a save survives a power cut) costs a save of 1 and
// of 100 codes, next to synchronous=NORMAL (a save survives a crash only), both in WAL mode.

#include "Model/Code.h"
#include "Model/ManagedObjectContext.h"
#include "RawCodes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int codeCount = 100000;
constexpr int runs = 7;

void removeStore(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

struct Pair
{
    double store;
    double raw;
    double ratio;
};

double elapsedMs(const std::function<void()>& setup, const std::function<void()>& work)
{
    setup();
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Store and raw runs alternate, so a busy machine slows both alike; the ratio is the median of
// the runs' ratios.
Pair compare(const std::function<void()>& storeSetup, const std::function<void()>& storeWork,
             const std::function<void()>& rawSetup, const std::function<void()>& rawWork)
{
    std::vector<double> store, raw, ratios;
    for (int run = 0; run < runs; ++run) {
        store.push_back(elapsedMs(storeSetup, storeWork));
        raw.push_back(elapsedMs(rawSetup, rawWork));
        ratios.push_back(store.back() / raw.back());
    }
    return {median(store), median(raw), median(ratios)};
}

void storeSave(const QString& path)
{
    StoreError error;
    auto context = ManagedObjectContext::open(path, &error);
    for (int i = 0; i < codeCount; ++i) {
        auto code = context->insert<Code>();
        code->setRawValue(RawCodes::text(i));
        code->setType(i % 3 == 0 ? QRCodeType::bar : QRCodeType::qr);
        code->setContentType(QRCodeContentType::url);
        code->setTimestamp(1700000000.0 + i);
        code->setFavorite(i % 7 == 0);
    }
    if (!context->save(&error))
        qFatal("save failed: %s", qPrintable(error.description));
}

size_t storeFetch(const QString& path)
{
    StoreError error;
    auto context = ManagedObjectContext::open(path, &error);
    return size_t(context->fetch<Code>().size());
}

sqlite3* rawOpen(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr,
                 nullptr);
    return db;
}

void rawInsert(const QString& path)
{
    sqlite3* db = rawOpen(path);
    RawCodes::createTable(db);
    RawCodes::insert(db, codeCount, [](int i) { return 1700000000.0 + i; });
    sqlite3_close(db);
}

size_t rawSelect(const QString& path)
{
    sqlite3* db = rawOpen(path);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT id, rawValue, type, contentType, timestamp, favorite, isOwn, "
                       "picturePath FROM Code ORDER BY id",
                       -1, &select, nullptr);
    const std::vector<RawCodes::Row> rows = RawCodes::readRows(select);
    sqlite3_close(db);
    return rows.size();
}

// The same INSERT as the store's, in one transaction per save, on a connection in WAL mode
// with the given synchronous setting.
void rawSaves(const QString& path, const char* synchronous, int perSave, int saves)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, QByteArray("PRAGMA synchronous=").append(synchronous).constData(), nullptr,
                 nullptr, nullptr);
    RawCodes::createTable(db);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Code (rawValue, type, timestamp) VALUES (?, 0, ?)", -1,
                       &insert, nullptr);
    for (int save = 0; save < saves; ++save) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < perSave; ++i) {
            const QByteArray text = RawCodes::text(save * perSave + i).toUtf8();
            sqlite3_bind_text(insert, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 2, 1700000000.0 + i);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

void storeSaves(const QString& path, int perSave, int saves)
{
    StoreError error;
    auto context = ManagedObjectContext::open(path, &error);
    for (int save = 0; save < saves; ++save) {
        for (int i = 0; i < perSave; ++i) {
            auto code = context->insert<Code>();
            code->setRawValue(RawCodes::text(save * perSave + i));
            code->setTimestamp(1700000000.0 + i);
        }
        if (!context->save(&error))
            qFatal("save failed: %s", qPrintable(error.description));
    }
}

// Milliseconds per save, the median of the runs; the three ways alternate within each run.
struct SyncCost
{
    double store;
    double full;
    double normal;
};

SyncCost syncCost(const QString& folder, int perSave, int saves)
{
    const QString path = folder + QStringLiteral("/sync.sqlite");
    std::vector<double> store, full, normal;
    for (int run = 0; run < runs; ++run) {
        const auto reset = [&] { removeStore(path); };
        store.push_back(elapsedMs(reset, [&] { storeSaves(path, perSave, saves); }) / saves);
        full.push_back(elapsedMs(reset, [&] { rawSaves(path, "FULL", perSave, saves); }) / saves);
        normal.push_back(elapsedMs(reset, [&] { rawSaves(path, "NORMAL", perSave, saves); }) /
                         saves);
    }
    return {median(store), median(full), median(normal)};
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString storePath = dir.filePath(QStringLiteral("store.sqlite"));
    const QString rawPath = dir.filePath(QStringLiteral("raw.sqlite"));

    // "sync" measures the syncing alone (a minute rather than several).
    if (argc < 2 || qstrcmp(argv[1], "sync") != 0) {
        size_t fetched = 0;
        size_t selected = 0;
        // Both files must exist before the fetches: the first save pair writes them.
        const Pair save = compare([&] { removeStore(storePath); }, [&] { storeSave(storePath); },
                                  [&] { removeStore(rawPath); }, [&] { rawInsert(rawPath); });
        const Pair fetch = compare([] {}, [&] { fetched = storeFetch(storePath); }, [] {},
                                   [&] { selected = rawSelect(rawPath); });
        if (fetched != size_t(codeCount) || selected != size_t(codeCount))
            qFatal("expected %d records, fetched %zu, selected %zu", codeCount, fetched, selected);

        std::printf("%-44s %10s %10s %7s\n", "100 000 codes (median of 7 runs)", "store ms",
                    "raw ms", "ratio");
        std::printf("%-44s %10.1f %10.1f %7.2f\n", "save in one save / INSERTs in one transaction",
                    save.store, save.raw, save.ratio);
        std::printf("%-44s %10.1f %10.1f %7.2f\n", "fetch all (new context) / SELECT every row",
                    fetch.store, fetch.raw, fetch.ratio);
        std::printf("target: both ratios <= 2\n\n");
    }

    // Saves into a store of a few hundred codes, on the disk the data folder is on.
    std::printf("%-44s %10s %10s %10s\n", "ms per save (WAL, median of 7 runs)", "store",
                "raw FULL", "raw NORMAL");
    for (const auto& [perSave, saves] : {std::pair{1, 200}, std::pair{100, 20}}) {
        const SyncCost cost = syncCost(dir.path(), perSave, saves);
        std::printf("%-44s %10.3f %10.3f %10.3f\n",
                    qPrintable(QStringLiteral("save of %1 code%2, %3 saves")
                                   .arg(perSave)
                                   .arg(perSave == 1 ? "" : "s")
                                   .arg(saves)),
                    cost.store, cost.full, cost.normal);
    }
    std::printf("store: synchronous=FULL, as shipped\n");
    return 0;
}
