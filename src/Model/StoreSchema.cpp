/*
 * Brings a store's tables in line with the described entities before a context reads them. The
 * file's user_version decides: a newer store is refused, an equal one is left alone, and an older
 * one is upgraded in one transaction. The upgrade looks at what the file holds rather than at its
 * old number, creating missing tables and adding missing columns, so there are no steps per
 * version. It drops and alters no existing column: a changed declaration does not reach a column
 * that is already there.
 */
#include "Model/StoreSchema.h"

#include "Model/Code.h"
#include "Model/EntityDescription.h"
#include "Model/Location.h"
#include "Model/Style.h"

#include <QSet>
#include <QString>
#include <sqlite3.h>

namespace {

QString message(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

bool exec(sqlite3* db, const QString& sql, StoreError* error)
{
    char* text = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &text);
    if (rc == SQLITE_OK)
        return true;
    // SQLite may leave the text null, for instance when memory runs out; the connection's own
    // message then stands in.
    const QString why = text ? QString::fromUtf8(text) : message(db);
    sqlite3_free(text);
    if (error)
        *error = StoreError::sqlite(rc, why, QStringLiteral("Could not migrate the store"));
    return false;
}

bool readUserVersion(sqlite3* db, int* version, StoreError* error)
{
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        *version = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return true;
    }
    if (error)
        *error = StoreError::sqlite(rc, message(db), QStringLiteral("Could not read the store"));
    sqlite3_finalize(statement);
    return false;
}

QSet<QString> existingColumns(sqlite3* db, const char* table)
{
    QSet<QString> columns;
    sqlite3_stmt* statement = nullptr;
    const QByteArray sql = QByteArrayLiteral("PRAGMA table_info(") + table + ')';
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW)
            columns.insert(QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 1))));
    }
    sqlite3_finalize(statement);
    return columns;
}

bool upgrade(sqlite3* db, StoreError* error)
{
    for (const EntityDescription* entity : StoreSchema::entities()) {
        const QString table = QString::fromLatin1(entity->name);
        QStringList declarations{QStringLiteral("id INTEGER PRIMARY KEY")};
        for (const ColumnDescription& column : entity->columns)
            declarations << QString::fromLatin1(column.name) + QLatin1Char(' ') +
                                QString::fromLatin1(column.declaration);
        if (!exec(db,
                  QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                      .arg(table, declarations.join(QStringLiteral(", "))),
                  error))
            return false;
        const QSet<QString> present = existingColumns(db, entity->name);
        // A table just created above has all its columns, so this changes only tables from an
        // earlier schema.
        for (const ColumnDescription& column : entity->columns) {
            if (present.contains(QString::fromLatin1(column.name)))
                continue;
            // The declaration must suit ADD COLUMN too: SQLite refuses NOT NULL without a non-null
            // default when the table has rows.
            if (!exec(db,
                      QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                          .arg(table, QString::fromLatin1(column.name),
                               QString::fromLatin1(column.declaration)),
                      error))
                return false;
        }
        // Owned records are found by their owner's id.
        for (const ColumnDescription& column : entity->columns) {
            if (qstrcmp(column.name, "code") == 0 &&
                !exec(db,
                      QStringLiteral("CREATE INDEX IF NOT EXISTS %1_code ON %1(code)").arg(table),
                      error))
                return false;
        }
    }
    // Set inside the transaction, so a rolled-back upgrade keeps the old number and the next open
    // tries again.
    return exec(db, QStringLiteral("PRAGMA user_version = %1").arg(StoreSchema::version), error);
}

} // namespace

const QList<const EntityDescription*>& StoreSchema::entities()
{
    // Order matters: saving inserts entity by entity in this order, so an owner must precede what
    // it owns.
    static const QList<const EntityDescription*> list{
        &Code::entityDescription(),
        &Location::entityDescription(),
        &Style::entityDescription(),
    };
    return list;
}

bool StoreSchema::migrate(sqlite3* db, StoreError* error)
{
    // Reading first proves the file is a database before anything is written to it.
    int current = 0;
    if (!readUserVersion(db, &current, error))
        return false;
    if (current > version) {
        if (error) {
            error->domain = QStringLiteral("Glimmet");
            error->code = current;
            error->description =
                QStringLiteral("The store was made by a newer version of Glimmet (model "
                               "version %1, this version reads up to %2)")
                    .arg(current)
                    .arg(version);
        }
        return false;
    }
    // Any change to the described columns needs a higher version, or existing stores stop here and
    // never get it.
    if (current == version)
        return true;
    // Takes the write lock at once. Another process may have upgraded since the version was read;
    // the upgrade then finds the tables, columns and indexes present and skips them.
    if (!exec(db, QStringLiteral("BEGIN IMMEDIATE"), error))
        return false;
    if (!upgrade(db, error)) {
        // Run without the exec helper, so error keeps the reason the upgrade failed.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return exec(db, QStringLiteral("COMMIT"), error);
}
