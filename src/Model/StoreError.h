#pragma once

#include <QList>
#include <QPair>
#include <QString>

// A store failure: what went wrong, with details for the log.
struct StoreError
{
    QString domain;
    int code = 0;
    QString description;
    // Ordered details, such as the failure reason and the underlying SQLite message.
    QList<QPair<QString, QString>> details;

    bool isSet() const { return !description.isEmpty(); }
    // "{key = value; key = value}"
    QString detailsDescription() const;

    static StoreError sqlite(int code, const QString& message, const QString& context);
};
