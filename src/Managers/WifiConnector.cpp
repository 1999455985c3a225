#include "Managers/WifiConnector.h"

#include <QDBusConnection>
#include <QPointer>
#include <QThread>

namespace {

std::unique_ptr<WifiConnector>& sharedConnector()
{
    static std::unique_ptr<WifiConnector> connector;
    return connector;
}

} // namespace

WifiConnector& WifiConnector::shared()
{
    std::unique_ptr<WifiConnector>& connector = sharedConnector();
    if (!connector)
        connector = std::make_unique<NetworkManagerWifiConnector>();
    return *connector;
}

void WifiConnector::setShared(std::unique_ptr<WifiConnector> connector)
{
    sharedConnector() = std::move(connector);
}

NetworkManagerWifiConnector::NetworkManagerWifiConnector(const QString& busAddress, QObject* parent)
    : WifiConnector(parent)
    , m_busAddress(busAddress)
    , m_thread(new QThread(this))
    , m_worker(new QObject)
{
    m_thread->setObjectName(QStringLiteral("Wi-Fi"));
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
}

NetworkManagerWifiConnector::~NetworkManagerWifiConnector()
{
    // A join under way ends with its current call (each has a timeout); its answer is dropped.
    m_thread->quit();
    m_thread->wait();
}

void NetworkManagerWifiConnector::join(const NetworkManagerClient::Network& network,
                                       QObject* context, Done done)
{
    // The answer is handed back through this connector, which lives on the asking thread and
    // outlives the worker (its destructor waits for it); the context is checked there.
    QPointer<QObject> receiver(context);
    const bool hasContext = context != nullptr;
    NetworkManagerWifiConnector* self = this;
    const QString busAddress = m_busAddress;
    QObject* worker = m_worker;
    QMetaObject::invokeMethod(m_worker, [=] {
        const QDBusConnection bus =
            busAddress.isEmpty()
                ? QDBusConnection::systemBus()
                : QDBusConnection::connectToBus(busAddress, QStringLiteral("glimmet-wifi"));
        // One client a join, so that joins asked for together each get their answer.
        auto* client = new NetworkManagerClient(bus, worker);
        client->join(network, [=](NetworkManagerClient::Result result, const QString& detail) {
            client->deleteLater();
            QMetaObject::invokeMethod(self, [=] {
                if ((!hasContext || receiver) && done)
                    done(result, detail);
            });
        });
    });
}
