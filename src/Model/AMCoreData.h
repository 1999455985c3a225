#pragma once

#include "Model/ManagedObjectContext.h"

#include <QDebug>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

// The shared store: one context on the main thread over "Glimmet.sqlite" in the data folder,
// created on first use. Store errors that are not fatal are printed and otherwise ignored.
class AMCoreData
{
public:
    static QString documentsDirectory();
    static QString storePath();

    // The shared context. The first call opens the store; a store that cannot be opened
    // ends the process with "Unresolved error …" and leaves the file untouched.
    static ManagedObjectContext* context();
    // The shared context, or null with `error` set when the store cannot be opened (the
    // command line reports that and exits instead of ending the process). A later call tries
    // again.
    static ManagedObjectContext* context(StoreError* error);

    // Every record of the entity (see ManagedObjectContext::fetch), optionally filtered.
    // On a read error prints "Error ocurred during execution: " and gives an empty list.
    template<typename T>
    static QList<std::shared_ptr<T>> fetch(ManagedObjectContext* context,
                                           const std::function<bool(const T&)>& predicate = {})
    {
        StoreError error;
        auto records = context->fetch<T>(predicate, &error);
        if (error.isSet()) {
            qWarning().noquote() << QStringLiteral("Error ocurred during execution: ") +
                                        error.description;
            return {};
        }
        return records;
    }

    // Removes the record from the context, then saves the context. On a save error prints
    // "Failed to delete object: "; the record stays removed from the context.
    static void deleteObject(const std::shared_ptr<ManagedObject>& record,
                             ManagedObjectContext* context);

    // Logs "Unresolved error <description>, <details>" and ends the process.
    [[noreturn]] static void unresolvedError(const StoreError& error);
};
