/*
 * Applies one change to a list of codes in the context, saves once, and undoes the change in
 * memory if the save fails. Each action therefore records what it touched before saving. The
 * snapshots that a removal hands out are what a later restore inserts again.
 */
#include "Managers/CodeBatch.h"

#include "Model/Code.h"
#include "Model/Location.h"
#include "Model/ManagedObjectContext.h"
#include "Model/Style.h"

#include <QStringList>

bool CodeBatch::remove(ManagedObjectContext* context, const CodeQuery::Codes& codes,
                       QList<Removed>* removed, QString* error)
{
    if (!context)
        return false;
    // Holds the live objects, not copies, so a failed save can put the same ones back.
    struct Deleted
    {
        std::shared_ptr<Code> code;
        std::shared_ptr<Location> location;
        std::shared_ptr<Style> style;
    };
    QList<Deleted> deleted;
    QList<Removed> snapshots;
    for (const auto& code : codes) {
        // Null entries and codes of another context are passed over without an error.
        if (!code || code->managedObjectContext() != context)
            continue;
        // The snapshot and the links to place and style are taken while the code is still intact,
        // before the deletion.
        snapshots << CodeSnapshot::of(*code);
        deleted << Deleted{code, code->location(), code->style()};
        context->deleteObject(code);
    }
    StoreError storeError;
    // The caller's list is written only on success; after a failure it keeps its earlier content.
    if (context->save(&storeError)) {
        if (removed)
            *removed = snapshots;
        return true;
    }
    // Nothing reached the store: the codes come back into the context as they were.
    for (const Deleted& d : std::as_const(deleted)) {
        context->undelete(d.code);
        // The place and style are brought back first and then linked to the code again.
        if (d.location) {
            context->undelete(d.location);
            d.code->setLocation(d.location);
        }
        if (d.style) {
            context->undelete(d.style);
            d.code->setStyle(d.style);
        }
    }
    if (error)
        *error = storeError.description;
    return false;
}

CodeQuery::Codes CodeBatch::restore(ManagedObjectContext* context, const QList<Removed>& removed,
                                    QString* error)
{
    CodeQuery::Codes restored;
    if (!context)
        return restored;
    for (const Removed& r : removed) {
        restored << r.insert(context);
    }
    StoreError storeError;
    if (context->save(&storeError))
        return restored;
    // Never written: deleting the inserts forgets them (with their places and colours).
    for (const auto& code : std::as_const(restored))
        context->deleteObject(code);
    if (error)
        *error = storeError.description;
    return {};
}

bool CodeBatch::setFavorite(ManagedObjectContext* context, const CodeQuery::Codes& codes,
                            bool favorite, QString* error)
{
    if (!context)
        return false;
    CodeQuery::Codes changed;
    for (const auto& code : codes) {
        // Only codes whose mark really differs are noted, so the rollback can simply flip them.
        // Marking A (unmarked) and B (marked) changes A alone, and a failure unmarks A alone.
        if (code && code->managedObjectContext() == context && code->favorite() != favorite) {
            code->setFavorite(favorite);
            changed << code;
        }
    }
    StoreError storeError;
    if (context->save(&storeError))
        return true;
    for (const auto& code : std::as_const(changed))
        code->setFavorite(!favorite);
    if (error)
        *error = storeError.description;
    return false;
}

QString CodeBatch::texts(const CodeQuery::Codes& codes)
{
    QStringList lines;
    for (const auto& code : codes) {
        // A code without text still gives an empty line, while a null entry gives none.
        if (code)
            lines << code->rawValue().value_or(QString());
    }
    return lines.join(QLatin1Char('\n'));
}
