#pragma once

#include "Model/ManagedObjectContext.h"

#include <QString>
#include <memory>

// A named store container with its own store file, kept apart from the shared store:
// "<data folder>/<name>/<name>.sqlite". Only the application delegate uses it, at
// termination.
class PersistentContainer
{
public:
    explicit PersistentContainer(const QString& name);

    QString name() const { return m_name; }
    QString storePath() const;
    // Opens the store (creating it when missing). Returns false and sets `error` on failure.
    bool loadPersistentStores(StoreError* error);
    // The container's main context; null until the stores are loaded.
    ManagedObjectContext* viewContext() const { return m_context.get(); }

private:
    QString m_name;
    std::unique_ptr<ManagedObjectContext> m_context;
};
