/*
 * Joins the network described by a Wi-Fi code's text. WifiCode parses the text and says whether
 * the network can be joined, and NetworkManagerClient does the joining and reports through a
 * callback. run() waits for that callback in a local event loop, so the command behaves like a
 * plain blocking call.
 */
#include "Cli/WifiConnectCommand.h"

#include "Extensions/WifiCode.h"
#include "Platform/NetworkManagerClient.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QTextStream>

WifiConnectCommand::WifiConnectCommand()
    : Command(QStringLiteral("wifi-connect"),
              QStringLiteral("Join the Wi-Fi network of a code's text"),
              QStringLiteral("Joins the Wi-Fi network of TEXT (WIFI:S:<name>;T:<WPA|WEP|SAE|"
                             "nopass>;P:<password>;H:<true|false>;;) through NetworkManager: a "
                             "saved connection of the same name is updated, otherwise a new one "
                             "is added. Exit status: 0 connected, 1 not connected, 2 not a Wi-Fi "
                             "code."))
{}

void WifiConnectCommand::addOptions(QCommandLineParser& parser)
{
    parser.addPositionalArgument(QStringLiteral("TEXT"),
                                 QStringLiteral("The scanned text; - for standard input."));
}

int WifiConnectCommand::run(const QCommandLineParser& parser)
{
    QString text;
    int status = Success;
    if (!textArgument(parser, text, status))
        return status;
    const auto wifi = WifiCode::parse(text);
    if (!wifi)
        return usageError(QStringLiteral("the text is not a Wi-Fi code"));
    // A well-formed code of an unsupported network is no usage error: it gives the same status as
    // a failed connection.
    if (!wifi->isSupported()) {
        err() << Command::program() << ": " << wifi->unsupportedReason() << '\n';
        return NothingFound;
    }

    NetworkManagerClient client;
    QEventLoop loop;
    // The starting value is Failed, so only a callback that reports Connected can lead to success.
    NetworkManagerClient::Result result = NetworkManagerClient::Result::Failed;
    QString detail;
    bool finished = false;
    client.join(wifi->network(), [&](NetworkManagerClient::Result r, const QString& d) {
        result = r;
        detail = d;
        finished = true;
        loop.quit();
    });
    // The callback may already have run inside join(). A quit() before exec() has no effect, so
    // entering the loop then would wait for an event that does not come again. The callback holds
    // references to these locals, which live until run() returns.
    if (!finished)
        loop.exec();

    if (result == NetworkManagerClient::Result::Connected) {
        out() << NetworkManagerClient::resultText(result) << ": " << wifi->ssid << '\n';
        return Success;
    }
    // Failures go to the error stream, so standard output carries a line only for a connection
    // that was made.
    err() << Command::program() << ": " << wifi->ssid << ": "
          << NetworkManagerClient::resultText(result);
    if (!detail.isEmpty())
        err() << " (" << detail << ')';
    err() << '\n';
    return NothingFound;
}
