// Saving and fetching 100 000 codes through the store, next to the same work done directly
// with the SQLite C API. Prints the median of several runs and the ratios.

#include "Model/Code.h"
#include "Model/ManagedObjectContext.h"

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

QString payload(int i)
{
    return QStringLiteral("https://example.org/items/%1?ref=glimmet").arg(i);
}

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
        code->setRawValue(payload(i));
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
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS Code (id INTEGER PRIMARY KEY, rawValue TEXT, type "
                 "INTEGER NOT NULL DEFAULT 0, contentType INTEGER NOT NULL DEFAULT 0, timestamp "
                 "REAL NOT NULL DEFAULT 0, favorite INTEGER NOT NULL DEFAULT 0, isOwn INTEGER NOT "
                 "NULL DEFAULT 0, picturePath TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Code (rawValue, type, contentType, timestamp, favorite, "
                       "isOwn, picturePath) VALUES (?, ?, ?, ?, ?, ?, ?)",
                       -1, &insert, nullptr);
    for (int i = 0; i < codeCount; ++i) {
        const QByteArray text = payload(i).toUtf8();
        sqlite3_bind_text(insert, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, i % 3 == 0 ? 1 : 0);
        sqlite3_bind_int(insert, 3, 1);
        sqlite3_bind_double(insert, 4, 1700000000.0 + i);
        sqlite3_bind_int(insert, 5, i % 7 == 0);
        sqlite3_bind_int(insert, 6, 0);
        sqlite3_bind_null(insert, 7);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

struct Row
{
    qint64 id;
    std::optional<QString> rawValue;
    int type;
    int contentType;
    double timestamp;
    bool favorite;
    bool isOwn;
    std::optional<QString> picturePath;
};

size_t rawSelect(const QString& path)
{
    sqlite3* db = rawOpen(path);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT id, rawValue, type, contentType, timestamp, favorite, isOwn, "
                       "picturePath FROM Code ORDER BY id",
                       -1, &select, nullptr);
    std::vector<Row> rows;
    const auto text = [&](int column) -> std::optional<QString> {
        if (sqlite3_column_type(select, column) == SQLITE_NULL)
            return std::nullopt;
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, column)),
                                 sqlite3_column_bytes(select, column));
    };
    while (sqlite3_step(select) == SQLITE_ROW) {
        rows.push_back(Row{sqlite3_column_int64(select, 0), text(1), sqlite3_column_int(select, 2),
                           sqlite3_column_int(select, 3), sqlite3_column_double(select, 4),
                           sqlite3_column_int(select, 5) != 0, sqlite3_column_int(select, 6) != 0,
                           text(7)});
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows.size();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString storePath = dir.filePath(QStringLiteral("store.sqlite"));
    const QString rawPath = dir.filePath(QStringLiteral("raw.sqlite"));

    size_t fetched = 0;
    size_t selected = 0;
    // Both files must exist before the fetches: the first save pair writes them.
    const Pair save = compare([&] { removeStore(storePath); }, [&] { storeSave(storePath); },
                              [&] { removeStore(rawPath); }, [&] { rawInsert(rawPath); });
    const Pair fetch = compare([] {}, [&] { fetched = storeFetch(storePath); }, [] {},
                               [&] { selected = rawSelect(rawPath); });
    if (fetched != size_t(codeCount) || selected != size_t(codeCount))
        qFatal("expected %d records, fetched %zu, selected %zu", codeCount, fetched, selected);

    std::printf("%-44s %10s %10s %7s\n", "100 000 codes (median of 7 runs)", "store ms", "raw ms",
                "ratio");
    std::printf("%-44s %10.1f %10.1f %7.2f\n", "save in one save / INSERTs in one transaction",
                save.store, save.raw, save.ratio);
    std::printf("%-44s %10.1f %10.1f %7.2f\n", "fetch all (new context) / SELECT every row",
                fetch.store, fetch.raw, fetch.ratio);
    std::printf("target: both ratios <= 2\n");
    return 0;
}
