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
    // The main action of what a code says, through the desktop's own handlers.
    call = 7,
    sendMessage = 8,
    writeEmail = 9,
    openInMaps = 10,
    addToAuthenticator = 11,
    addToCalendar = 12,
    copyIban = 13,
    copyReference = 14,
    showOnMap = 15, // our map at the place a "geo:" code names
    showCode = 16,  // the code full screen, for a scanner at a till or a gate
};

inline std::optional<QRCodeAction> qrCodeActionFromRaw(int raw)
{
    if (raw < 0 || raw > int(QRCodeAction::showCode))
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
    case QRCodeAction::call:
        return "b_call";
    case QRCodeAction::sendMessage:
        return "b_send_message";
    case QRCodeAction::writeEmail:
        return "b_write_email";
    case QRCodeAction::openInMaps:
        return "b_open_in_maps";
    case QRCodeAction::addToAuthenticator:
        return "b_add_to_authenticator";
    case QRCodeAction::addToCalendar:
        return "b_add_to_calendar";
    case QRCodeAction::copyIban:
        return "b_copy_iban";
    case QRCodeAction::copyReference:
        return "b_copy_reference";
    case QRCodeAction::showOnMap:
        return "b_show_on_map";
    case QRCodeAction::showCode:
        return "b_show_code";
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
