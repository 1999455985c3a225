/*
 * Builds a store failure from an SQLite code and message, and formats a failure's details as one
 * line.
 */
#include "Model/StoreError.h"

#include <QStringList>

QString StoreError::detailsDescription() const
{
    QStringList parts;
    for (const auto& [key, value] : details)
        parts << key + QStringLiteral(" = ") + value;
    // Code 5 with "database is locked" gives {SQLiteErrorCode = 5; SQLiteMessage = database is
    // locked}; no details give {}.
    return QLatin1Char('{') + parts.join(QStringLiteral("; ")) + QLatin1Char('}');
}

StoreError StoreError::sqlite(int code, const QString& message, const QString& context)
{
    StoreError error;
    error.domain = QStringLiteral("SQLite");
    error.code = code;
    // The separator alone keeps this non-empty, so isSet() holds.
    error.description = context + QStringLiteral(": ") + message;
    error.details = {{QStringLiteral("SQLiteErrorCode"), QString::number(code)},
                     {QStringLiteral("SQLiteMessage"), message}};
    return error;
}
