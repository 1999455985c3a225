/*
 * Opens the one shared context on first demand and gives later callers the same pointer. The two
 * context() overloads differ on failure: one hands the error back, the other wraps it in a general
 * error and ends the process through unresolvedError(). deleteObject() removes and saves in one
 * step.
 */
#include "Model/AMCoreData.h"

#include "Platform/AppPaths.h"

#include <cstdlib>

QString AMCoreData::documentsDirectory()
{
    return AppPaths::dataDirectory();
}

QString AMCoreData::storePath()
{
    return documentsDirectory() + QStringLiteral("/Glimmet.sqlite");
}

namespace {

std::unique_ptr<ManagedObjectContext>& sharedContext()
{
    static std::unique_ptr<ManagedObjectContext> shared;
    return shared;
}

} // namespace

ManagedObjectContext* AMCoreData::context(StoreError* error)
{
    // Main thread only, as the context itself.
    auto& shared = sharedContext();
    // Only a null pointer leads to an open, so `error` is left untouched when the context already
    // exists.
    if (!shared)
        shared = ManagedObjectContext::open(storePath(), error);
    return shared.get();
}

ManagedObjectContext* AMCoreData::context()
{
    StoreError storeError;
    ManagedObjectContext* shared = context(&storeError);
    if (!shared) {
        StoreError error;
        error.domain = QStringLiteral("YOUR_ERROR_DOMAIN");
        error.code = 9999;
        error.description = QStringLiteral("Failed to initialize the application's saved data");
        // The description is a general one, so the store's own message is kept under
        // NSUnderlyingError, with the file path beside it.
        error.details = {
            {QStringLiteral("NSLocalizedDescription"), error.description},
            {QStringLiteral("NSLocalizedFailureReason"),
             QStringLiteral("There was an error creating or loading the application's saved "
                            "data.")},
            {QStringLiteral("NSUnderlyingError"), storeError.description},
            {QStringLiteral("path"), storePath()},
        };
        unresolvedError(error);
    }
    // Reached only with a context, as unresolvedError() does not return.
    return shared;
}

void AMCoreData::deleteObject(const std::shared_ptr<ManagedObject>& record,
                              ManagedObjectContext* context)
{
    if (!context)
        return;
    context->deleteObject(record);
    StoreError error;
    if (!context->save(&error))
        qWarning().noquote() << QStringLiteral("Failed to delete object: ") + error.description;
}

void AMCoreData::unresolvedError(const StoreError& error)
{
    qCritical().noquote() << QStringLiteral("Unresolved error ") + error.description +
                                 QStringLiteral(", ") + error.detailsDescription();
    // abort() runs no destructors, so unsaved changes are not written on the way out.
    std::abort();
}
