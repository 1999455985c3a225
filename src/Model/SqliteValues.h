/*
 * Carries optional text into and out of SQLite statements, keeping absent text (NULL) distinct
 * from empty text.
 */
#pragma once

#include <QString>
#include <optional>
#include <sqlite3.h>

// Binding and reading the column types the records use.
namespace SqliteValues {

inline void bind(sqlite3_stmt* s, int i, const std::optional<QString>& text)
{
    if (!text) {
        sqlite3_bind_null(s, i);
        return;
    }
    const QByteArray utf8 = text->toUtf8();
    // SQLite must copy the bytes: utf8 is gone before the statement is stepped.
    sqlite3_bind_text(s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

inline std::optional<QString> readText(sqlite3_stmt* s, int i)
{
    if (sqlite3_column_type(s, i) == SQLITE_NULL)
        return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    // The byte count is that of the UTF-8 text fetched just before.
    return QString::fromUtf8(text, sqlite3_column_bytes(s, i));
}

} // namespace SqliteValues
