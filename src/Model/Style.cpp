/*
 * Stores a style as a SQLite row, reads it back, and keeps its link to the owning code in step at
 * both ends. Reading yields only the owner's id; resolveRelationships() later turns that id into a
 * pointer, so it has to run after readValues(). The setters pass their field through assign()
 * rather than writing it directly.
 */
#include "Model/Style.h"

#include "Model/Code.h"
#include "Model/EntityDescription.h"
#include "Model/ManagedObjectContext.h"
#include "Model/SqliteValues.h"

const EntityDescription& Style::entityDescription()
{
    static const EntityDescription description{
        "Style",
        {
            {"foreground", "TEXT"},
            {"background", "TEXT"},
            {"cornerRadius", "INTEGER NOT NULL DEFAULT 0"},
            {"code", "INTEGER"},
        },
        [] { return std::make_shared<Style>(); },
    };
    return description;
}

void Style::setForeground(const std::optional<QString>& color)
{
    assign(m_foreground, color);
}

void Style::setBackground(const std::optional<QString>& color)
{
    assign(m_background, color);
}

void Style::setCornerRadius(qint16 radius)
{
    assign(m_cornerRadius, radius);
}

// Fills four positions from `i` in the column order of entityDescription(). readValues() counts
// the same way, so a new column has to go into all three.
void Style::bindValues(sqlite3_stmt* s, int i) const
{
    SqliteValues::bind(s, i, m_foreground);
    SqliteValues::bind(s, i + 1, m_background);
    sqlite3_bind_int(s, i + 2, m_cornerRadius);
    const auto owner = m_code.lock();
    // An owner that is gone or still has id 0 is stored as NULL, which readValues() gets back as
    // 0.
    if (owner && owner->objectID() != 0)
        sqlite3_bind_int64(s, i + 3, owner->objectID());
    else
        sqlite3_bind_null(s, i + 3);
}

void Style::readValues(sqlite3_stmt* s, int i)
{
    m_foreground = SqliteValues::readText(s, i);
    m_background = SqliteValues::readText(s, i + 1);
    m_cornerRadius = qint16(sqlite3_column_int(s, i + 2));
    m_loadedCodeId = sqlite3_column_int64(s, i + 3);
}

void Style::resolveRelationships(ManagedObjectContext& context)
{
    // If two rows name the same code, the first one resolved is linked and the second leaves both
    // ends untouched.
    if (auto owner = context.objectWithID<Code>(m_loadedCodeId); owner && !owner->m_style) {
        owner->m_style = std::static_pointer_cast<Style>(shared_from_this());
        m_code = owner;
    }
}

void Style::prepareForDeletion()
{
    // The owner may already hold another style, which must survive this deletion.
    if (auto owner = m_code.lock(); owner && owner->m_style.get() == this)
        owner->m_style.reset();
}
