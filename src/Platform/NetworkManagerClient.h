#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>

class QTimer;

// Joins Wi-Fi networks through NetworkManager on the system bus. A saved connection for the
// same network name is updated with the given security and password and activated; otherwise
// a new connection (connecting automatically from then on) is added and activated on the
// first Wi-Fi device. The password goes to NetworkManager only: it is never logged.
class NetworkManagerClient : public QObject
{
    Q_OBJECT
public:
    enum class Security
    {
        Open,
        WEP,
        WPA, // WPA/WPA2 personal
        SAE, // WPA3 personal
    };

    struct Network
    {
        QString ssid;
        Security security = Security::Open;
        QString password;
        bool hidden = false;
    };

    enum class Result
    {
        Connected,
        WrongPassword,
        NotInRange,
        NoDevice,
        NotRunning,
        Failed,
    };
    Q_ENUM(Result)

    // `bus` is the system bus, or a private bus in tests.
    explicit NetworkManagerClient(const QDBusConnection& bus = QDBusConnection::systemBus(),
                                  QObject* parent = nullptr);
    ~NetworkManagerClient() override;

    // Starts joining; `done` runs once, on this object's thread, with the outcome and, for
    // Failed, NetworkManager's own message.
    void join(const Network& network,
              const std::function<void(Result result, const QString& detail)>& done);

    // The outcome in the user's words ("t_wifi_…" texts).
    static QString resultText(Result result);

    // How long to wait for the connection to come up.
    void setActivationTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

private:
    void pollActivation();
    void finish(Result result, const QString& detail = {});

    QDBusConnection m_bus;
    QTimer* m_poll;
    QString m_activePath;
    QString m_devicePath;
    qint64 m_deadline = 0;
    int m_timeoutMs = 45000;
    std::function<void(Result, const QString&)> m_done;
};
