#pragma once

#include "Model/ManagedObject.h"
#include "Model/StoreError.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct EntityDescription;

// A context over one SQLite store file: it holds every record read from the store or
// inserted into it, one object per record (asking twice gives the same object), with
// pending inserts, changes and deletes that one save writes in one transaction.
// Other processes may write the same file: their commits are seen at the next fetch, which
// then reads the store again, keeping the objects it already handed out.
// Main thread only.
class ManagedObjectContext
{
public:
    // Opens (creating when missing) and migrates the store at `path`. A file that cannot
    // be opened is left exactly as it was; `error` says why.
    static std::unique_ptr<ManagedObjectContext> open(const QString& path, StoreError* error);
    ~ManagedObjectContext();
    ManagedObjectContext(const ManagedObjectContext&) = delete;
    ManagedObjectContext& operator=(const ManagedObjectContext&) = delete;

    QString storePath() const { return m_path; }

    // A new record, in the context at once and written at the next save.
    template<typename T> std::shared_ptr<T> insert()
    {
        return std::static_pointer_cast<T>(insertObject(T::entityDescription()));
    }

    // Every record of the entity in store order, then the unsaved inserts in the order they
    // were made; deleted records are left out. Unsaved changes are what the records show.
    template<typename T>
    QList<std::shared_ptr<T>> fetch(const std::function<bool(const T&)>& predicate = {},
                                    StoreError* error = nullptr)
    {
        QList<std::shared_ptr<T>> result;
        const auto* objects = liveObjects(T::entityDescription(), error);
        if (!objects)
            return result;
        result.reserve(qsizetype(objects->size()));
        for (const auto& object : *objects) {
            if (object->isDeleted())
                continue;
            auto record = std::static_pointer_cast<T>(object);
            if (!predicate || predicate(*record))
                result.append(std::move(record));
        }
        return result;
    }

    // The saved record with this row id, if the context holds it.
    template<typename T> std::shared_ptr<T> objectWithID(qint64 id)
    {
        return std::static_pointer_cast<T>(objectWithID(T::entityDescription(), id));
    }

    // Removes the record (and what it owns) from the context; the next save deletes it
    // from the store. Records of other contexts are ignored.
    void deleteObject(const std::shared_ptr<ManagedObject>& object);
    // Takes back a delete that was not saved yet (a save that failed): the record is in the
    // context again. What the record owned is taken back by its own call.
    void undelete(const std::shared_ptr<ManagedObject>& object);

    bool hasChanges() const;
    // Whether another connection (another Glimmet process, `glimmet add` or `import`) has
    // committed to the store since this context last read it. Every fetch asks, and reads
    // the store again when so.
    bool changedElsewhere();
    // Writes every pending insert, change and delete in one transaction. On failure the
    // transaction is rolled back, every change stays pending and `error` says why. A store
    // whose records cannot be read is never written.
    bool save(StoreError* error = nullptr);

private:
    struct Entity;

    ManagedObjectContext();
    bool loadIfNeeded(StoreError* error);
    qint64 dataVersion();
    Entity& entityStore(const EntityDescription& description);
    const std::vector<std::shared_ptr<ManagedObject>>* liveObjects(const EntityDescription& entity,
                                                                   StoreError* error);
    std::shared_ptr<ManagedObject> objectWithID(const EntityDescription& entity, qint64 id);
    std::shared_ptr<ManagedObject> insertObject(const EntityDescription& entity);
    void markUpdated(ManagedObject* object);
    sqlite3_stmt* statement(sqlite3_stmt*& slot, const QString& sql, StoreError* error);
    StoreError lastError(const QString& context) const;
    bool writeChanges(StoreError* error, std::vector<ManagedObject*>& assignedIds);
    void forgetDeleted();

    friend class ManagedObject;

    sqlite3* m_db = nullptr;
    QString m_path;
    std::vector<std::unique_ptr<Entity>> m_entities;
    bool m_loaded = false;
    sqlite3_stmt* m_dataVersionStatement = nullptr;
    qint64 m_dataVersion = -1;
    std::vector<std::shared_ptr<ManagedObject>> m_inserted;
    std::vector<ManagedObject*> m_updated;
    std::vector<std::shared_ptr<ManagedObject>> m_deleted;
};
