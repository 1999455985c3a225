#pragma once

#include "Model/StoreError.h"

#include <QList>

struct sqlite3;
struct EntityDescription;

// The model "Glimmet": its entities and version, and the migration of older stores.
class StoreSchema
{
public:
    // Stored in PRAGMA user_version. Raise it whenever an entity gains a column or an entity
    // is added; older stores are brought up to date by adding what they lack.
    static constexpr int version = 2;

    // In dependency order: owners before what they own.
    static const QList<const EntityDescription*>& entities();

    // Checks that `db` is a store this version can use and adds the tables, columns and
    // indexes it lacks, in one transaction. Writes nothing when the file is not a store or
    // was made by a newer version.
    static bool migrate(sqlite3* db, StoreError* error);
};
