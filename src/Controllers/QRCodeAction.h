#pragma once

#include <optional>

// What a button of the code page does; the raw value is the tag its button carries.
enum class QRCodeAction
{
    copy = 0,
    open = 1,
    saveContact = 2,
    pickContact = 3,
    customize = 4,
    delete_ = 5,
    connect = 6, // joins the Wi-Fi network of a Wi-Fi code
};

inline std::optional<QRCodeAction> qrCodeActionFromRaw(int raw)
{
    if (raw < 0 || raw > int(QRCodeAction::connect))
        return std::nullopt;
    return QRCodeAction(raw);
}

// String-table key of the action's button title ("b_copy"…).
inline const char* titleKey(QRCodeAction action)
{
    switch (action) {
    case QRCodeAction::copy:
        return "b_copy";
    case QRCodeAction::open:
        return "b_open";
    case QRCodeAction::saveContact:
        return "b_save_contact";
    case QRCodeAction::pickContact:
        return "b_pick_contact";
    case QRCodeAction::customize:
        return "b_customize";
    case QRCodeAction::delete_:
        return "b_delete";
    case QRCodeAction::connect:
        return "b_connect";
    }
    return "";
}

// One row of the actions section: one button, or two side by side.
struct QRCodeActionPair
{
    QRCodeAction first;
    std::optional<QRCodeAction> second;

    bool operator==(const QRCodeActionPair&) const = default;
};
