#pragma once

#include <optional>

// The order of the code lists. The raw values are what the settings store.
enum class QRSort
{
    mostRecent = 0, // newest first
    mostOldest = 1, // oldest first
    type = 2,       // barcodes before QR codes
};

// The case for 0, 1 or 2; none for any other value.
inline std::optional<QRSort> qrSortFromRaw(int raw)
{
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return QRSort(raw);
}

// All cases in the order the sort picker lists them.
inline constexpr QRSort allQRSorts[] = {QRSort::mostRecent, QRSort::mostOldest, QRSort::type};

// The string-table key of a case's title.
inline const char* qrSortTitleKey(QRSort sort)
{
    switch (sort) {
    case QRSort::mostOldest:
        return "t_sort_oldest";
    case QRSort::type:
        return "t_sort_type";
    case QRSort::mostRecent:
        break;
    }
    return "t_sort_recent";
}
