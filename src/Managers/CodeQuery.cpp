/*
 * Fetches, filters, sorts and searches codes in memory. A run filters the context's codes first
 * and sorts what is left; searching is a separate step over a list the caller already has and
 * keeps its order.
 */
#include "Managers/CodeQuery.h"

#include "Extensions/Payload.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Platform/Settings.h"

#include <algorithm>

CodeQuery::Codes CodeQuery::filter(const Codes& fetched) const
{
    Codes kept;
    kept.reserve(fetched.size());
    for (const auto& code : fetched) {
        // Both conditions must hold for a code to be kept; an unset type lets every kind through.
        if (type && code->type() != *type)
            continue;
        if (favoritesOnly && !code->favorite())
            continue;
        kept.append(code);
    }
    return kept;
}

CodeQuery::Codes CodeQuery::run(ManagedObjectContext* context, QRSort sort) const
{
    Codes codes = filter(AMCoreData::fetch<Code>(context));
    order(codes, sort);
    return codes;
}

void CodeQuery::order(Codes& codes, QRSort sort)
{
    switch (sort) {
    case QRSort::mostRecent:
        // The comparison is strict, as sorting requires, so equal times count as ties. A timestamp
        // of 0 sorts after all positive ones here.
        std::stable_sort(codes.begin(), codes.end(), [](const auto& a, const auto& b) {
            return a->timestamp() > b->timestamp();
        });
        break;
    case QRSort::mostOldest:
        std::stable_sort(codes.begin(), codes.end(), [](const auto& a, const auto& b) {
            return a->timestamp() < b->timestamp();
        });
        break;
    case QRSort::type:
        // Higher enum values come first; within one type the incoming order stays.
        std::stable_sort(codes.begin(), codes.end(), [](const auto& a, const auto& b) {
            return int(a->type()) > int(b->type());
        });
        break;
    }
}

QRSort CodeQuery::storedOrder()
{
    return qrSortFromRaw(Settings::shared().order()).value_or(QRSort::mostRecent);
}

CodeQuery::Codes CodeQuery::search(const Codes& codes, const QString& text)
{
    Codes found;
    // Without this return an empty needle would match every text.
    if (text.isEmpty())
        return found;
    const QString needle = text.toLower();
    for (const auto& code : codes) {
        // The raw text, but a secret shown as dots is not there to be found.
        const std::optional<QString>& raw = code->rawValue();
        if (raw && Payload::textWithSecretsHidden(*raw).toLower().contains(needle))
            found.append(code);
    }
    return found;
}
