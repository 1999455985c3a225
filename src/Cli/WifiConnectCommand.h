#pragma once

#include "Cli/Command.h"

class QDBusConnection;

// wifi-connect TEXT: joins the Wi-Fi network of a code's text through NetworkManager.
// Exit status 0 connected, 1 not connected, 2 not a Wi-Fi code.
class WifiConnectCommand : public Command
{
public:
    WifiConnectCommand();

protected:
    void addOptions(QCommandLineParser& parser) override;
    int run(const QCommandLineParser& parser) override;
};
