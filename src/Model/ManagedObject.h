#pragma once

#include <QtGlobal>
#include <memory>

struct sqlite3_stmt;
class ManagedObjectContext;
struct EntityDescription;

// Base of the stored records. A record lives in one context, which owns it and writes it
// to the store on save. Screens keep shared pointers to records: a record deleted while a
// screen still holds it stays valid memory, belongs to no context and no longer saves.
class ManagedObject : public std::enable_shared_from_this<ManagedObject>
{
public:
    virtual ~ManagedObject();
    ManagedObject(const ManagedObject&) = delete;
    ManagedObject& operator=(const ManagedObject&) = delete;

    virtual const EntityDescription& entity() const = 0;

    // The context holding the record; none once deleted or when the context is gone.
    ManagedObjectContext* managedObjectContext() const { return m_context; }
    // The row id in the store; 0 until the record was first saved.
    qint64 objectID() const { return m_id; }
    bool isInserted() const { return m_inserted; }
    bool isUpdated() const { return m_updated; }
    bool isDeleted() const { return m_deleted; }

    // Saves the record's context. Prints "Data save error: " and the error when the save
    // fails; does nothing at all for a record in no context.
    void save();

protected:
    ManagedObject() = default;

    // Every setter calls this before changing a stored value.
    void willChange();
    // Assigns a stored value, marking the record changed when the value differs.
    template<typename T>
    void assign(T& field, const T& value)
    {
        if (field == value)
            return;
        willChange();
        field = value;
    }

    // The entity's column values in its column order, bound from parameter `first` on.
    virtual void bindValues(sqlite3_stmt* statement, int first) const = 0;
    // Reads the column values from result column `first` on.
    virtual void readValues(sqlite3_stmt* statement, int first) = 0;
    // Deletes what the record owns (a code's location and style) and detaches it from
    // its owner. Called by the context when the record is deleted.
    virtual void prepareForDeletion() {}
    // Links the record to the records it refers to once a whole store has been read.
    virtual void resolveRelationships(ManagedObjectContext& /*context*/) {}

private:
    friend class ManagedObjectContext;
    ManagedObjectContext* m_context = nullptr;
    qint64 m_id = 0;
    bool m_inserted = false;
    bool m_updated = false;
    bool m_deleted = false;
};
