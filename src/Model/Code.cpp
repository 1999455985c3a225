/*
 * Maps a code to its database row and keeps its links to a location and a style consistent at both
 * ends. The setters go through assign(), while readValues() fills the fields directly from a row.
 * attach() does the work of both link setters, and prepareForDeletion() extends a deletion to the
 * linked records.
 */
#include "Model/Code.h"

#include "Model/EntityDescription.h"
#include "Model/Location.h"
#include "Model/ManagedObjectContext.h"
#include "Model/SqliteValues.h"
#include "Model/Style.h"

const EntityDescription& Code::entityDescription()
{
    // The order of this list is a contract: bindValues() and readValues() address the columns by
    // their offset from `i`. The timestamp is fourth, so it is at i + 3, and a column inserted
    // before it would shift every later offset in both methods.
    static const EntityDescription description{
        "Code",
        {
            {"rawValue", "TEXT"},
            {"type", "INTEGER NOT NULL DEFAULT 0"},
            {"contentType", "INTEGER NOT NULL DEFAULT 0"},
            {"timestamp", "REAL NOT NULL DEFAULT 0"},
            {"favorite", "INTEGER NOT NULL DEFAULT 0"},
            {"isOwn", "INTEGER NOT NULL DEFAULT 0"},
            {"picturePath", "TEXT"},
            {"symbology", "TEXT"},
        },
        [] { return std::make_shared<Code>(); },
    };
    return description;
}

void Code::setRawValue(const std::optional<QString>& value)
{
    assign(m_rawValue, value);
}

void Code::setType(QRCodeType type)
{
    // Kept as 16 bits, so the enum's values have to fit that range.
    assign(m_type, qint16(type));
}

void Code::setContentType(QRCodeContentType type)
{
    assign(m_contentType, qint16(type));
}

void Code::setTimestamp(double timestamp)
{
    assign(m_timestamp, timestamp);
}

void Code::setFavorite(bool favorite)
{
    assign(m_favorite, favorite);
}

void Code::setIsOwn(bool own)
{
    assign(m_isOwn, own);
}

void Code::setPicturePath(const std::optional<QString>& path)
{
    assign(m_picturePath, path);
}

void Code::setSymbology(const std::optional<QString>& symbology)
{
    assign(m_symbology, symbology);
}

// Attaches `child` (a Location or Style) through `slot`, detaching it from any other code,
// and deletes what the slot held before: a location or style belongs to one code only.
template<typename Child>
void Code::attach(std::shared_ptr<Child>& slot, const std::shared_ptr<Child>& child)
{
    // Without this return, setting the same child again would treat it as the previous one and
    // delete it.
    if (slot == child)
        return;
    std::shared_ptr<Child> previous = slot;
    if (child) {
        // The other code's slot is emptied directly, since its setter would delete the child being
        // moved. If code A holds location L and B.setLocation(L) is called, A ends up with none, B
        // holds L, and B's former location is deleted.
        if (auto other = child->code(); other && other.get() != this) {
            if constexpr (std::is_same_v<Child, Location>)
                other->m_location.reset();
            else
                other->m_style.reset();
        }
        child->willChange();
        // shared_from_this() needs a code already owned by a shared_ptr, as the factory in
        // entityDescription() makes it; on any other it throws.
        child->m_code = std::static_pointer_cast<Code>(shared_from_this());
    }
    slot = child;
    if (previous) {
        // The back link is cut before the deletion, so the replaced child no longer names this
        // code. `previous` keeps it alive until then, though the slot has already been
        // overwritten.
        previous->m_code.reset();
        if (auto* context = previous->managedObjectContext())
            context->deleteObject(previous);
    }
}

void Code::setLocation(const std::shared_ptr<Location>& location)
{
    attach(m_location, location);
}

void Code::setStyle(const std::shared_ptr<Style>& style)
{
    attach(m_style, style);
}

void Code::bindValues(sqlite3_stmt* s, int i) const
{
    SqliteValues::bind(s, i, m_rawValue);
    sqlite3_bind_int(s, i + 1, m_type);
    sqlite3_bind_int(s, i + 2, m_contentType);
    sqlite3_bind_double(s, i + 3, m_timestamp);
    // SQLite has no boolean type: flags are written as 1 or 0, and any nonzero value reads back as
    // true.
    sqlite3_bind_int(s, i + 4, m_favorite ? 1 : 0);
    sqlite3_bind_int(s, i + 5, m_isOwn ? 1 : 0);
    SqliteValues::bind(s, i + 6, m_picturePath);
    SqliteValues::bind(s, i + 7, m_symbology);
}

void Code::readValues(sqlite3_stmt* s, int i)
{
    // Has to follow the same offsets as bindValues(). SQLite numbers parameters from 1 but result
    // columns from 0, so the `i` for reading is not simply the one for binding.
    m_rawValue = SqliteValues::readText(s, i);
    m_type = qint16(sqlite3_column_int(s, i + 1));
    m_contentType = qint16(sqlite3_column_int(s, i + 2));
    m_timestamp = sqlite3_column_double(s, i + 3);
    m_favorite = sqlite3_column_int(s, i + 4) != 0;
    m_isOwn = sqlite3_column_int(s, i + 5) != 0;
    m_picturePath = SqliteValues::readText(s, i + 6);
    m_symbology = SqliteValues::readText(s, i + 7);
}

void Code::prepareForDeletion()
{
    // A deleted code takes its place and its colours with it. The pointers stay set so a
    // screen still showing the deleted code reads what it showed.
    auto* context = managedObjectContext();
    // Only a child that belongs to the code's own context is deleted through it.
    if (m_location && m_location->managedObjectContext() == context)
        context->deleteObject(m_location);
    if (m_style && m_style->managedObjectContext() == context)
        context->deleteObject(m_style);
}
