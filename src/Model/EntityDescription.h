#pragma once

#include <QList>
#include <functional>
#include <memory>

class ManagedObject;

// One column of an entity's table, after the "id" primary key that every table has.
struct ColumnDescription
{
    const char* name;
    // SQL type and constraints; a NOT NULL column needs a DEFAULT so that older stores
    // can gain it by ALTER TABLE … ADD COLUMN.
    const char* declaration;
};

// What the store knows of an entity: its table, columns and how to make a record of it.
struct EntityDescription
{
    const char* name;
    QList<ColumnDescription> columns;
    std::function<std::shared_ptr<ManagedObject>()> make;
};
