#pragma once

#include "Platform/NetworkManagerClient.h"

#include <QString>
#include <optional>

// A Wi-Fi network from the text of a code on a router or a café table:
// WIFI:S:<name>;T:<WPA|WEP|SAE|nopass>;P:<password>;H:<true|false>;;
// Fields come in any order and their letters in either case; \; \, \: \\ and \" stand for
// the character itself, and a value in double quotes is taken without them. Values are kept
// as text: a password that looks like hexadecimal digits is still the password typed.
class WifiCode
{
public:
    enum class Security
    {
        Open,
        WEP,
        WPA,        // WPA and WPA2 personal
        SAE,        // WPA3 personal
        Enterprise, // WPA2-EAP and other 802.1X methods: not joined from a code
    };

    // The network of a Wi-Fi code; none for any other text (which stays an ordinary text).
    static std::optional<WifiCode> parse(const QString& text);
    // The code's text to show on screen: a Wi-Fi code's password reads as dots (it has its
    // own row with a reveal); any other text unchanged.
    static QString textWithPasswordHidden(const QString& text);

    QString ssid;
    Security security = Security::Open;
    QString password;
    bool hidden = false;
    // The security as written in the code ("WPA2-EAP"…), for messages.
    QString securityText;

    // Whether Glimmet can join this network from the code alone.
    bool isSupported() const { return security != Security::Enterprise; }
    // Why it cannot, for the user; empty when it can.
    QString unsupportedReason() const;
    // "WPA/WPA2", "WPA3", "WEP", "None"…
    QString securityName() const;
    // What NetworkManager is asked to join; only for a supported network.
    NetworkManagerClient::Network network() const;
};
