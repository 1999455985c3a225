/*
 * Stores a position, its address and the id of the owning code. In memory the owner is a weak
 * pointer: bindValues() turns it into an id, while readValues() only notes the id and
 * resolveRelationships() finds the code later, once the store has been read.
 */
#include "Model/Location.h"

#include "Model/Code.h"
#include "Model/EntityDescription.h"
#include "Model/ManagedObjectContext.h"
#include "Model/SqliteValues.h"

const EntityDescription& Location::entityDescription()
{
    static const EntityDescription description{
        "Location",
        {
            {"lat", "REAL NOT NULL DEFAULT 0"},
            {"lon", "REAL NOT NULL DEFAULT 0"},
            {"address", "TEXT"},
            {"code", "INTEGER"},
        },
        [] { return std::make_shared<Location>(); },
    };
    return description;
}

void Location::setLat(double lat)
{
    assign(m_lat, lat);
}

void Location::setLon(double lon)
{
    assign(m_lon, lon);
}

void Location::setAddress(const std::optional<QString>& address)
{
    assign(m_address, address);
}

void Location::bindValues(sqlite3_stmt* s, int i) const
{
    sqlite3_bind_double(s, i, m_lat);
    sqlite3_bind_double(s, i + 1, m_lon);
    SqliteValues::bind(s, i + 2, m_address);
    const auto owner = m_code.lock();
    // An owner with id 0 has no row yet, so NULL is written; the code needs its id before this
    // runs for the link to be stored.
    if (owner && owner->objectID() != 0)
        sqlite3_bind_int64(s, i + 3, owner->objectID());
    else
        sqlite3_bind_null(s, i + 3);
}

void Location::readValues(sqlite3_stmt* s, int i)
{
    m_lat = sqlite3_column_double(s, i);
    m_lon = sqlite3_column_double(s, i + 1);
    m_address = SqliteValues::readText(s, i + 2);
    // SQLite reads a NULL column as 0, which is no saved record's id.
    m_loadedCodeId = sqlite3_column_int64(s, i + 3);
}

void Location::resolveRelationships(ManagedObjectContext& context)
{
    // The first location resolved for a code keeps it; a second row naming the same code stays
    // without an owner.
    if (auto owner = context.objectWithID<Code>(m_loadedCodeId); owner && !owner->m_location) {
        owner->m_location = std::static_pointer_cast<Location>(shared_from_this());
        m_code = owner;
    }
}

void Location::prepareForDeletion()
{
    // Clears the slot only if it still holds this location, so a replacement is not lost.
    if (auto owner = m_code.lock(); owner && owner->m_location.get() == this)
        owner->m_location.reset();
}
