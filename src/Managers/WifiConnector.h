#pragma once

#include "Platform/NetworkManagerClient.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QThread;

// Joins a Wi-Fi network for the interface without ever holding up its thread: NetworkManager's
// answers can take seconds (or a whole timeout when the service hangs), so the talking happens
// on a thread of its own and the outcome comes back on the thread that asked.
class WifiConnector : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(NetworkManagerClient::Result result, const QString& detail)>;

    using QObject::QObject;

    // Starts joining; `done` runs once, on the thread that asked, unless `context` is gone by
    // then (a page closed meanwhile).
    virtual void join(const NetworkManagerClient::Network& network, QObject* context,
                      Done done) = 0;

    // The connector of the application: NetworkManager on the system bus.
    static WifiConnector& shared();
    // Replaces it (tests); null brings back the system's.
    static void setShared(std::unique_ptr<WifiConnector> connector);
};

// NetworkManager through NetworkManagerClient on a worker thread.
class NetworkManagerWifiConnector : public WifiConnector
{
    Q_OBJECT
public:
    // `busAddress` names a private bus (tests); empty: the system bus.
    explicit NetworkManagerWifiConnector(const QString& busAddress = {}, QObject* parent = nullptr);
    ~NetworkManagerWifiConnector() override;

    void join(const NetworkManagerClient::Network& network, QObject* context, Done done) override;

private:
    QString m_busAddress;
    QThread* m_thread;
    // Lives on m_thread; parent of the clients of joins under way.
    QObject* m_worker;
};
