#include "Model/ManagedObjectContext.h"

#include "Model/EntityDescription.h"
#include "Model/StoreSchema.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

struct ManagedObjectContext::Entity
{
    const EntityDescription* description = nullptr;
    // Saved records sorted by row id, then unsaved inserts in insertion order. Deleted
    // records stay flagged until the next successful save drops them.
    std::vector<std::shared_ptr<ManagedObject>> objects;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* update = nullptr;
    sqlite3_stmt* remove = nullptr;

    ~Entity()
    {
        for (sqlite3_stmt* s : {select, insert, update, remove})
            sqlite3_finalize(s);
    }

    QString table() const { return QString::fromLatin1(description->name); }
    QStringList columnNames() const
    {
        QStringList names;
        for (const ColumnDescription& column : description->columns)
            names << QString::fromLatin1(column.name);
        return names;
    }
};

ManagedObjectContext::ManagedObjectContext() = default;

std::unique_ptr<ManagedObjectContext> ManagedObjectContext::open(const QString& path,
                                                                 StoreError* error)
{
    std::unique_ptr<ManagedObjectContext> context(new ManagedObjectContext);
    context->m_path = path;
    // The history is the user's alone: the store is readable by its owner only, and SQLite
    // gives its WAL and shared-memory files the store's permissions.
    const QByteArray file = QFile::encodeName(path);
    const int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &context->m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                       SQLITE_OPEN_NOMUTEX, // one thread only: no locks
                                   nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = context->lastError(QStringLiteral("Could not open the store at ") + path);
        return nullptr;
    }
    sqlite3_extended_result_codes(context->m_db, 1);
    // Another process may be saving at the same moment: wait for it rather than fail.
    sqlite3_busy_timeout(context->m_db, 5000);
    if (!StoreSchema::migrate(context->m_db, error))
        return nullptr;
    // WAL keeps readers and the writer apart and survives a crash mid-save. FULL syncs the WAL
    // at every commit, so a save the user saw succeed also survives a power cut (NORMAL
    // would only survive the application crashing).
    sqlite3_exec(context->m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(context->m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    for (const EntityDescription* description : StoreSchema::entities()) {
        auto entity = std::make_unique<Entity>();
        entity->description = description;
        context->m_entities.push_back(std::move(entity));
    }
    return context;
}

ManagedObjectContext::~ManagedObjectContext()
{
    // Records outlive the context in the screens that hold them: they belong to none now.
    for (auto& entity : m_entities) {
        for (auto& object : entity->objects)
            object->m_context = nullptr;
    }
    for (auto& object : m_inserted)
        object->m_context = nullptr;
    m_entities.clear();
    sqlite3_finalize(m_dataVersionStatement);
    sqlite3_close(m_db);
}

StoreError ManagedObjectContext::lastError(const QString& context) const
{
    return StoreError::sqlite(sqlite3_extended_errcode(m_db),
                              QString::fromUtf8(sqlite3_errmsg(m_db)), context);
}

ManagedObjectContext::Entity&
ManagedObjectContext::entityStore(const EntityDescription& description)
{
    for (auto& entity : m_entities) {
        if (entity->description == &description)
            return *entity;
    }
    Q_UNREACHABLE();
}

sqlite3_stmt* ManagedObjectContext::statement(sqlite3_stmt*& slot, const QString& sql,
                                              StoreError* error)
{
    if (!slot && sqlite3_prepare_v3(m_db, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT,
                                    &slot, nullptr) != SQLITE_OK) {
        if (error)
            *error = lastError(QStringLiteral("Could not prepare \"%1\"").arg(sql));
        sqlite3_finalize(slot);
        slot = nullptr;
    }
    return slot;
}

bool ManagedObjectContext::loadIfNeeded(StoreError* error)
{
    if (m_loaded)
        return true;
    // Between reads the records in memory are the store plus the pending changes; a commit
    // by another connection is noticed through the data version (changedElsewhere) and
    // brings us back here. The version is taken before reading, so a commit made during
    // the read is seen next time.
    m_dataVersion = dataVersion();
    std::vector<std::vector<std::shared_ptr<ManagedObject>>> loaded;
    for (auto& entity : m_entities) {
        const QString sql =
            QStringLiteral("SELECT id, %1 FROM %2 ORDER BY id")
                .arg(entity->columnNames().join(QStringLiteral(", ")), entity->table());
        sqlite3_stmt* select = statement(entity->select, sql, error);
        if (!select)
            return false;
        // Records saved before this first read are already in memory: keep those objects.
        QHash<qint64, std::shared_ptr<ManagedObject>> known;
        for (const auto& object : entity->objects) {
            if (object->m_id != 0)
                known.insert(object->m_id, object);
        }
        std::vector<std::shared_ptr<ManagedObject>> objects;
        std::vector<ManagedObject*> fresh;
        int rc;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            const qint64 id = sqlite3_column_int64(select, 0);
            if (!known.isEmpty()) {
                if (auto existing = known.take(id)) {
                    // Take what another writer stored, unless this context changes it too.
                    if (!existing->m_updated && !existing->m_deleted)
                        existing->readValues(select, 1);
                    objects.push_back(std::move(existing));
                    continue;
                }
            }
            auto object = entity->description->make();
            object->m_id = id;
            object->m_context = this;
            object->readValues(select, 1);
            fresh.push_back(object.get());
            objects.push_back(std::move(object));
        }
        sqlite3_reset(select);
        if (rc == SQLITE_DONE) {
            // Saved records that are gone from the store were deleted by another writer:
            // they leave the context (with any change still pending on them).
            for (const auto& gone : std::as_const(known)) {
                if (gone->m_deleted)
                    continue;
                std::erase(m_updated, gone.get());
                gone->m_updated = false;
                gone->m_context = nullptr;
            }
        }
        if (rc != SQLITE_DONE) {
            if (error)
                *error =
                    lastError(QStringLiteral("Could not read %1 records").arg(entity->table()));
            for (ManagedObject* object : fresh)
                object->m_context = nullptr;
            return false;
        }
        loaded.push_back(std::move(objects));
    }
    for (size_t i = 0; i < m_entities.size(); ++i) {
        auto& objects = m_entities[i]->objects;
        // Unsaved inserts come after the saved records.
        for (auto& object : objects) {
            if (object->m_id == 0)
                loaded[i].push_back(std::move(object));
        }
        objects = std::move(loaded[i]);
    }
    m_loaded = true;
    for (auto& entity : m_entities) {
        for (auto& object : entity->objects)
            object->resolveRelationships(*this);
    }
    return true;
}

qint64 ManagedObjectContext::dataVersion()
{
    sqlite3_stmt* s =
        statement(m_dataVersionStatement, QStringLiteral("PRAGMA data_version"), nullptr);
    if (!s)
        return -1;
    qint64 version = -1;
    if (sqlite3_step(s) == SQLITE_ROW)
        version = sqlite3_column_int64(s, 0);
    sqlite3_reset(s);
    return version;
}

bool ManagedObjectContext::changedElsewhere()
{
    // The version changes only with commits made through other connections.
    return m_loaded && dataVersion() != m_dataVersion;
}

const std::vector<std::shared_ptr<ManagedObject>>*
ManagedObjectContext::liveObjects(const EntityDescription& entity, StoreError* error)
{
    if (changedElsewhere())
        m_loaded = false;
    if (!loadIfNeeded(error))
        return nullptr;
    return &entityStore(entity).objects;
}

std::shared_ptr<ManagedObject> ManagedObjectContext::objectWithID(const EntityDescription& entity,
                                                                  qint64 id)
{
    if (id <= 0)
        return nullptr;
    auto& objects = entityStore(entity).objects;
    // Saved records form a prefix sorted by id; unsaved inserts (id 0) follow.
    const auto savedEnd = std::partition_point(
        objects.begin(), objects.end(), [](const auto& object) { return object->m_id != 0; });
    const auto it =
        std::lower_bound(objects.begin(), savedEnd, id,
                         [](const auto& object, qint64 value) { return object->m_id < value; });
    if (it == savedEnd || (*it)->m_id != id || (*it)->m_deleted)
        return nullptr;
    return *it;
}

std::shared_ptr<ManagedObject> ManagedObjectContext::insertObject(const EntityDescription& entity)
{
    auto object = entity.make();
    object->m_context = this;
    object->m_inserted = true;
    entityStore(entity).objects.push_back(object);
    m_inserted.push_back(object);
    return object;
}

void ManagedObjectContext::markUpdated(ManagedObject* object)
{
    object->m_updated = true;
    m_updated.push_back(object);
}

void ManagedObjectContext::deleteObject(const std::shared_ptr<ManagedObject>& object)
{
    if (!object || object->m_context != this || object->m_deleted)
        return;
    object->m_deleted = true;
    object->prepareForDeletion();
    object->m_context = nullptr;
    if (object->m_inserted) {
        // Never written: forgetting it is enough.
        std::erase(m_inserted, object);
        auto& objects = entityStore(object->entity()).objects;
        std::erase(objects, object);
        object->m_inserted = false;
    } else {
        m_deleted.push_back(object);
    }
}

void ManagedObjectContext::undelete(const std::shared_ptr<ManagedObject>& object)
{
    if (!object || !object->m_deleted)
        return;
    const auto pending = std::find(m_deleted.begin(), m_deleted.end(), object);
    if (pending == m_deleted.end())
        return; // saved already, or never written
    m_deleted.erase(pending);
    object->m_deleted = false;
    object->m_context = this;
}

bool ManagedObjectContext::hasChanges() const
{
    if (!m_inserted.empty() || !m_deleted.empty())
        return true;
    return std::any_of(m_updated.begin(), m_updated.end(),
                       [](const ManagedObject* object) { return !object->m_deleted; });
}

bool ManagedObjectContext::writeChanges(StoreError* error, std::vector<ManagedObject*>& assignedIds)
{
    const auto run = [&](sqlite3_stmt* s, const QString& what) {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc != SQLITE_DONE && error)
            *error = lastError(what);
        return rc == SQLITE_DONE;
    };
    // Owners first, so an owned record can refer to its owner's new id.
    for (auto& entity : m_entities) {
        const QStringList columns = entity->columnNames();
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        sqlite3_stmt* insert = nullptr;
        for (auto& object : m_inserted) {
            if (&object->entity() != entity->description)
                continue;
            if (!insert) {
                insert = statement(entity->insert,
                                   QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(entity->table(), columns.join(QStringLiteral(", ")),
                                            marks.join(QStringLiteral(", "))),
                                   error);
                if (!insert)
                    return false;
            }
            object->bindValues(insert, 1);
            if (!run(insert, QStringLiteral("Could not insert into %1").arg(entity->table())))
                return false;
            object->m_id = sqlite3_last_insert_rowid(m_db);
            assignedIds.push_back(object.get());
        }
    }
    for (ManagedObject* object : m_updated) {
        if (object->m_deleted || object->m_inserted)
            continue;
        auto& entity = entityStore(object->entity());
        QStringList assignments;
        for (const QString& column : entity.columnNames())
            assignments << column + QStringLiteral(" = ?");
        sqlite3_stmt* update =
            statement(entity.update,
                      QStringLiteral("UPDATE %1 SET %2 WHERE id = ?")
                          .arg(entity.table(), assignments.join(QStringLiteral(", "))),
                      error);
        if (!update)
            return false;
        object->bindValues(update, 1);
        sqlite3_bind_int64(update, int(entity.description->columns.size()) + 1, object->m_id);
        if (!run(update, QStringLiteral("Could not update %1").arg(entity.table())))
            return false;
    }
    for (auto& object : m_deleted) {
        auto& entity = entityStore(object->entity());
        sqlite3_stmt* remove =
            statement(entity.remove,
                      QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(entity.table()), error);
        if (!remove)
            return false;
        sqlite3_bind_int64(remove, 1, object->m_id);
        if (!run(remove, QStringLiteral("Could not delete from %1").arg(entity.table())))
            return false;
    }
    return true;
}

bool ManagedObjectContext::save(StoreError* error)
{
    if (!hasChanges())
        return true;
    // A store that cannot be read (damaged, cut short) is not written to either: writing
    // into it could only make it worse, and the user may still rescue it.
    if (!m_loaded && !loadIfNeeded(error))
        return false;
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (error)
            *error = lastError(QStringLiteral("Could not begin saving"));
        return false;
    }
    std::vector<ManagedObject*> assignedIds;
    assignedIds.reserve(m_inserted.size());
    if (!writeChanges(error, assignedIds) ||
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (error && !error->isSet())
            *error = lastError(QStringLiteral("Could not commit"));
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        // Nothing reached the file: the records are exactly as before the save.
        for (ManagedObject* object : assignedIds)
            object->m_id = 0;
        return false;
    }
    for (auto& object : m_inserted)
        object->m_inserted = false;
    for (ManagedObject* object : m_updated)
        object->m_updated = false;
    m_inserted.clear();
    m_updated.clear();
    forgetDeleted();
    return true;
}

void ManagedObjectContext::forgetDeleted()
{
    if (m_deleted.empty())
        return;
    for (auto& entity : m_entities)
        std::erase_if(entity->objects, [](const auto& object) { return object->m_deleted; });
    m_deleted.clear();
}
