#include "Managers/WifiConnector.h"
#include "support/GlimmetTest.h"

#include <QThread>

// The connector's own work: NetworkManager is talked to away from the asking thread and the
// outcome comes back to it. (Joining itself is tested against a fake NetworkManager with
// NetworkManagerClient.)
class TestWifiConnector : public QObject
{
    Q_OBJECT

private slots:
    void answersOnTheAskingThread()
    {
        // A bus that is not there: NetworkManager is not running.
        NetworkManagerWifiConnector connector(QStringLiteral("unix:path=/nonexistent/glimmet-bus"));
        QObject page;
        bool answered = false;
        QThread* answeredOn = nullptr;
        NetworkManagerClient::Result outcome = NetworkManagerClient::Result::Connected;
        connector.join({QStringLiteral("Attic"), NetworkManagerClient::Security::WPA,
                        QStringLiteral("hunter22"), false},
                       &page, [&](NetworkManagerClient::Result result, const QString&) {
                           answered = true;
                           answeredOn = QThread::currentThread();
                           outcome = result;
                       });
        QVERIFY(!answered); // never within the call
        QTRY_VERIFY(answered);
        QCOMPARE(answeredOn, QThread::currentThread());
        QCOMPARE(outcome, NetworkManagerClient::Result::NotRunning);
    }

    void answerForAClosedPageIsDropped()
    {
        NetworkManagerWifiConnector connector(QStringLiteral("unix:path=/nonexistent/glimmet-bus"));
        auto page = std::make_unique<QObject>();
        int answers = 0;
        connector.join({QStringLiteral("Attic"), NetworkManagerClient::Security::Open, {}, false},
                       page.get(),
                       [&](NetworkManagerClient::Result, const QString&) { ++answers; });
        page.reset();
        connector.join({QStringLiteral("Attic"), NetworkManagerClient::Security::Open, {}, false},
                       nullptr,
                       [&](NetworkManagerClient::Result, const QString&) { answers += 10; });
        QTRY_COMPARE(answers, 10);
        QTest::qWait(50);
        QCOMPARE(answers, 10);
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestWifiConnector)
#include "tst_wificonnector.moc"
