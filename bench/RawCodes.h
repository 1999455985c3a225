#pragma once

#include <QString>
#include <optional>
#include <sqlite3.h>
#include <vector>

// The store's Code rows written and read with the SQLite C API alone: what the store's own
// work is measured against.
namespace RawCodes {

// The text of the i-th code of a filled history.
inline QString text(int i)
{
    return QStringLiteral("https://example.org/items/%1?ref=glimmet").arg(i);
}

// The store's Code table, for a file the store has not made.
inline void createTable(sqlite3* db)
{
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS Code (id INTEGER PRIMARY KEY, rawValue TEXT, type "
                 "INTEGER NOT NULL DEFAULT 0, contentType INTEGER NOT NULL DEFAULT 0, timestamp "
                 "REAL NOT NULL DEFAULT 0, favorite INTEGER NOT NULL DEFAULT 0, isOwn INTEGER NOT "
                 "NULL DEFAULT 0, picturePath TEXT)",
                 nullptr, nullptr, nullptr);
}

// Two thirds QR codes, one third barcodes, every seventh a favourite, none of them own, in
// one transaction; code i gets the timestamp `timestampOf(i)`.
template<typename Timestamp> void insert(sqlite3* db, int count, Timestamp timestampOf)
{
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Code (rawValue, type, contentType, timestamp, favorite, "
                       "isOwn, picturePath) VALUES (?, ?, ?, ?, ?, ?, ?)",
                       -1, &insert, nullptr);
    for (int i = 0; i < count; ++i) {
        const QByteArray bytes = text(i).toUtf8();
        sqlite3_bind_text(insert, 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, i % 3 == 0 ? 1 : 0);
        sqlite3_bind_int(insert, 3, 1);
        sqlite3_bind_double(insert, 4, timestampOf(i));
        sqlite3_bind_int(insert, 5, i % 7 == 0);
        sqlite3_bind_int(insert, 6, 0);
        sqlite3_bind_null(insert, 7);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// One Code row in Qt values, as the store holds it.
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

// The rows of a prepared SELECT of id, rawValue, type, contentType, timestamp, favorite,
// isOwn, picturePath (in that order); finalizes it.
inline std::vector<Row> readRows(sqlite3_stmt* select)
{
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
    return rows;
}

} // namespace RawCodes
