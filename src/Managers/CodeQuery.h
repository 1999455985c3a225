#pragma once

#include "Managers/QRSort.h"
#include "Model/QRCodeType.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

class Code;
class ManagedObjectContext;

// Which saved codes a history shows and in what order: the code lists and the command
// line's history ask the same questions here, so both always agree.
class CodeQuery
{
public:
    using Codes = QList<std::shared_ptr<Code>>;

    // Symbol kind to keep; none keeps every kind.
    std::optional<QRCodeType> type;
    bool favoritesOnly = false;

    // The codes to keep, in the order given.
    Codes filter(const Codes& fetched) const;
    // Every code of the context that the query keeps, ordered by `sort`.
    Codes run(ManagedObjectContext* context, QRSort sort) const;

    // Stable: codes that compare equal keep the order they came in.
    static void order(Codes& codes, QRSort sort);
    // The order the user chose for the lists (settings); a value the lists never write
    // reads as newest first.
    static QRSort storedOrder();
    // The codes whose text, lower-cased, holds `text` lower-cased; a code without text
    // counts as empty. An empty search text matches nothing.
    static Codes search(const Codes& codes, const QString& text);
};
