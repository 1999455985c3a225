#pragma once

#include <optional>

// The code page's sections, always all ten, in this order (some may have no rows).
enum class QRCodeSection
{
    header = 0,
    code = 1,
    type = 2,
    contentType = 3,
    values = 4,
    actions = 5,
    saveLocation = 6,
    location = 7,
    delete_ = 8, // the delete button of a saved code
    footer = 9,
};

inline constexpr int qrCodeSectionCount = 10;

inline std::optional<QRCodeSection> qrCodeSectionFromRaw(int raw)
{
    if (raw < 0 || raw >= qrCodeSectionCount)
        return std::nullopt;
    return QRCodeSection(raw);
}
