#pragma once

#include "Managers/CodeQuery.h"
#include "Managers/CodeSnapshot.h"

#include <QString>
#include <optional>

class ManagedObjectContext;

// Acting on many codes at once, each action one save (one store transaction): all of it
// happens, or nothing does and the error says why.
class CodeBatch
{
public:
    // Everything a deleted code held, to bring it back.
    using Removed = CodeSnapshot;

    // Deletes the codes (with their places and colours); `removed` gets what they held, in
    // the order given. On failure they are all still there, in the context and in the store.
    static bool remove(ManagedObjectContext* context, const CodeQuery::Codes& codes,
                       QList<Removed>* removed, QString* error = nullptr);
    // Brings deleted codes back as they were: every field, place and colours. The new
    // records, in the order given; empty on failure (nothing is added then).
    static CodeQuery::Codes restore(ManagedObjectContext* context, const QList<Removed>& removed,
                                    QString* error = nullptr);
    // Marks or unmarks the codes as favourites. On failure every mark is as it was.
    static bool setFavorite(ManagedObjectContext* context, const CodeQuery::Codes& codes,
                            bool favorite, QString* error = nullptr);
    // The codes' texts, one a line, in the order given (a contact card's whole text).
    static QString texts(const CodeQuery::Codes& codes);
};
