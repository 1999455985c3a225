#pragma once

#include "Managers/WifiConnector.h"

#include <QPointer>

// Joins nothing: records each network it is asked to join and answers when the test says.
class FakeWifiConnector : public WifiConnector
{
public:
    QList<NetworkManagerClient::Network> joined;

    void join(const NetworkManagerClient::Network& network, QObject* context, Done done) override
    {
        joined.append(network);
        m_context = context;
        m_hasContext = context != nullptr;
        m_done = std::move(done);
    }

    bool isJoining() const { return bool(m_done); }

    // The outcome of the join under way, delivered as the real one is (not to a gone page).
    void answer(NetworkManagerClient::Result result, const QString& detail = {})
    {
        Done done = std::move(m_done);
        m_done = nullptr;
        if (done && (!m_hasContext || m_context))
            done(result, detail);
    }

private:
    Done m_done;
    QPointer<QObject> m_context;
    bool m_hasContext = false;
};
