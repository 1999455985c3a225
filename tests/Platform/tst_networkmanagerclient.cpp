/*
 * Tests joining a Wi-Fi network, from the client's call to the connection profiles left behind. A
 * test sets the scene through the mock's own D-Bus interface, runs join(), which turns the
 * client's callback into a plain return value, and then reads the saved profiles back with
 * wirelessSettings(). The bus and the test's connection last for the whole run, while the fake
 * NetworkManager is started by the tests that want one and ended by cleanup() after each. Log
 * messages are captured during each test so that join() can check them for the password.
 */
#include "Platform/NetworkManagerClient.h"
#include "support/GlimmetTest.h"
#include "support/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QProcess>
#include <QStandardPaths>

// NetworkManager here is python-dbusmock's NetworkManager template on a private bus of the
// test's own: no test ever talks to the machine's real NetworkManager.
class TestNetworkManagerClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void joinsNewNetwork();
    void updatesSavedConnection();
    void networkNotInRange();
    void noWifiDevice();
    void networkManagerAbsent();

private:
    void startNetworkManager();
    QDBusInterface mock() const;
    QString addDevice();
    void addAccessPoint(const QString& device, const QString& name, const QString& ssid);
    NetworkManagerClient::Result join(const NetworkManagerClient::Network& network);
    QList<QVariantMap> wirelessSettings(const QString& ssid);

    GlimmetTest::PrivateBus m_bus;
    QProcess m_networkManager;
    QString m_address;
    // A pointer because the connection can only be made once the bus has an address, and has to be
    // dropped before the bus stops.
    std::unique_ptr<QDBusConnection> m_connection;
    QStringList m_log;
};

namespace {

// A message handler is a plain function without a context argument, so it reaches the running
// test's log through this pointer. It is null between tests.
QStringList* capturedLog = nullptr;

void captureMessages(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (capturedLog)
        capturedLog->append(message);
}

using NMSettings = QMap<QString, QVariantMap>;

} // namespace

// Has to stand at global scope, after the alias, because it specializes a template of Qt's global
// namespace.
Q_DECLARE_METATYPE(NMSettings)

void TestNetworkManagerClient::initTestCase()
{
    // A missing Python module is reported here by name, instead of showing up later as a fake
    // service that never starts.
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        QFAIL("python3-dbusmock is missing (Debian package python3-dbusmock)");

    QVERIFY2(m_bus.start(), qPrintable(m_bus.why()));
    m_address = m_bus.address();
    QVERIFY(!m_address.isEmpty());
    // A named connection to the given address, separate from QDBusConnection::systemBus(), so the
    // calls made through it stay on the private bus.
    m_connection = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(m_address, QStringLiteral("glimmet-test-bus")));
    QVERIFY(m_connection->isConnected());
    // Without this registration QtDBus could not unpack the nested map that GetSettings returns in
    // wirelessSettings().
    qDBusRegisterMetaType<NMSettings>();
}

void TestNetworkManagerClient::cleanupTestCase()
{
    // Our handle goes first: a connection stays open as long as a QDBusConnection object still
    // refers to it, even after its name is removed. The bus stops last.
    m_connection.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("glimmet-test-bus"));
    m_bus.stop();
}

void TestNetworkManagerClient::init()
{
    m_log.clear();
    capturedLog = &m_log;
    qInstallMessageHandler(captureMessages);
}

void TestNetworkManagerClient::cleanup()
{
    // The handler is taken out before its target is cleared. From here on messages go to the
    // default handler again.
    qInstallMessageHandler(nullptr);
    capturedLog = nullptr;
    // Nothing to end in networkManagerAbsent(), which starts no process. Otherwise the fake gets 5
    // seconds to end by itself before it is killed, and the last wait collects it, as start()
    // needs a process that is no longer running.
    if (m_networkManager.state() != QProcess::NotRunning) {
        m_networkManager.terminate();
        if (!m_networkManager.waitForFinished(5000))
            m_networkManager.kill();
        m_networkManager.waitForFinished();
    }
    // Wait until the name is gone, so the next test starts from nothing.
    for (int i = 0; i < 100 && m_connection->interface()->isServiceRegistered(
                                   QStringLiteral("org.freedesktop.NetworkManager"));
         ++i)
        QTest::qWait(50);
}

void TestNetworkManagerClient::startNetworkManager()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The mock is started with --system, and this variable sends it to the private bus instead of
    // the machine's system bus. It is set for the child only.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
    m_networkManager.setProcessEnvironment(environment);
    m_networkManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_networkManager.start(QStringLiteral("/usr/bin/python3"),
                           {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                            QStringLiteral("--system"), QStringLiteral("--template"),
                            QStringLiteral("networkmanager")});
    // A started process has not claimed its bus name yet, so poll for the name, up to 200 times 50
    // ms, which is 10 seconds.
    for (int i = 0; i < 200; ++i) {
        if (m_connection->interface()->isServiceRegistered(
                QStringLiteral("org.freedesktop.NetworkManager")))
            return;
        QTest::qWait(50);
    }
    QFAIL("the fake NetworkManager did not start");
}

QDBusInterface TestNetworkManagerClient::mock() const
{
    // Returned straight from the constructor call, since a QObject cannot be copied or moved.
    return QDBusInterface(QStringLiteral("org.freedesktop.NetworkManager"),
                          QStringLiteral("/org/freedesktop/NetworkManager"),
                          QStringLiteral("org.freedesktop.DBus.Mock"), *m_connection);
}

QString TestNetworkManagerClient::addDevice()
{
    const QDBusReply<QString> device =
        mock().call(QStringLiteral("AddWiFiDevice"), QStringLiteral("wlan0"),
                    QStringLiteral("wlan0"), uint(30)); // disconnected
    // The device's object path, which addAccessPoint() takes; an empty string if the call failed.
    return device.value();
}

void TestNetworkManagerClient::addAccessPoint(const QString& device, const QString& name,
                                              const QString& ssid)
{
    // The casts choose the D-Bus types: uint is sent as "u" and uchar as "y", while a bare number
    // would go out as a signed "i".
    const QDBusReply<QString> point = mock().call(
        QStringLiteral("AddAccessPoint"), device, name, ssid, QStringLiteral("00:11:22:33:44:55"),
        uint(2), uint(2437), uint(54000), uchar(80), uint(0x100)); // WPA2 PSK
    QVERIFY2(point.isValid(), qPrintable(point.error().message()));
}

NetworkManagerClient::Result
TestNetworkManagerClient::join(const NetworkManagerClient::Network& network)
{
    NetworkManagerClient client(*m_connection);
    // Stays empty until the callback runs, which tells "no answer yet" apart from every real
    // result.
    std::optional<NetworkManagerClient::Result> result;
    client.join(network, [&](NetworkManagerClient::Result r, const QString&) { result = r; });
    // QTest::qWait() runs the event loop, so D-Bus replies can arrive meanwhile. The limit is 400
    // times 50 ms, 20 seconds.
    for (int i = 0; i < 400 && !result; ++i)
        QTest::qWait(50);
    // QVERIFY would leave with a bare return, which a function with a result cannot have. qFatal()
    // ends the process instead.
    if (!result)
        qFatal("NetworkManager gave no answer");
    // Looks at everything logged since init(). An empty password is left out because every string
    // contains the empty string.
    for (const QString& line : std::as_const(m_log))
        if (!network.password.isEmpty() && line.contains(network.password))
            qFatal("the password was logged");
    return *result;
}

// Returns one map per saved profile of this SSID, so the size of the list shows whether a profile
// was added, reused or never made.
QList<QVariantMap> TestNetworkManagerClient::wirelessSettings(const QString& ssid)
{
    QList<QVariantMap> found;
    QDBusInterface settings(QStringLiteral("org.freedesktop.NetworkManager"),
                            QStringLiteral("/org/freedesktop/NetworkManager/Settings"),
                            QStringLiteral("org.freedesktop.NetworkManager.Settings"),
                            *m_connection);
    const QDBusReply<QList<QDBusObjectPath>> connections =
        settings.call(QStringLiteral("ListConnections"));
    for (const QDBusObjectPath& path : connections.value()) {
        QDBusInterface connection(
            QStringLiteral("org.freedesktop.NetworkManager"), path.path(),
            QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection"), *m_connection);
        const QDBusReply<NMSettings> values = connection.call(QStringLiteral("GetSettings"));
        const NMSettings map = values.value();
        // NetworkManager keeps an SSID as raw bytes, hence the comparison with the UTF-8 form. A
        // profile without a wireless section yields an empty array and does not match a named
        // network.
        if (map.value(QStringLiteral("802-11-wireless"))
                .value(QStringLiteral("ssid"))
                .toByteArray() == ssid.toUtf8()) {
            // The security section with the object path added. A profile without that section
            // still counts, with the path alone.
            QVariantMap flat = map.value(QStringLiteral("802-11-wireless-security"));
            flat.insert(QStringLiteral("path"), path.path());
            found.append(flat);
        }
    }
    return found;
}

void TestNetworkManagerClient::joinsNewNetwork()
{
    startNetworkManager();
    const QString device = addDevice();
    addAccessPoint(device, QStringLiteral("cafe"), QStringLiteral("Corner Cafe"));
    // Starting from none, the one profile found at the end must come from the join.
    QCOMPARE(wirelessSettings(QStringLiteral("Corner Cafe")).size(), 0);

    QCOMPARE(join({QStringLiteral("Corner Cafe"), NetworkManagerClient::Security::WPA,
                   QStringLiteral("espresso-42"), false}),
             NetworkManagerClient::Result::Connected);
    QCOMPARE(wirelessSettings(QStringLiteral("Corner Cafe")).size(), 1);
}

void TestNetworkManagerClient::updatesSavedConnection()
{
    startNetworkManager();
    const QString device = addDevice();
    addAccessPoint(device, QStringLiteral("home"), QStringLiteral("Home"));
    // Saved with wpa-psk and joined with SAE below, so the changed key-mgmt shows that the profile
    // was rewritten, and the unchanged path that it is the same one.
    const QDBusReply<QString> saved =
        mock().call(QStringLiteral("AddWiFiConnection"), device, QStringLiteral("home"),
                    QStringLiteral("Home"), QStringLiteral("wpa-psk"));
    QVERIFY2(saved.isValid(), qPrintable(saved.error().message()));

    QCOMPARE(join({QStringLiteral("Home"), NetworkManagerClient::Security::SAE,
                   QStringLiteral("new-password-2026"), false}),
             NetworkManagerClient::Result::Connected);
    const auto after = wirelessSettings(QStringLiteral("Home"));
    QCOMPARE(after.size(), 1); // updated, not duplicated
    QCOMPARE(after.first().value(QStringLiteral("path")).toString(), saved.value());
    QCOMPARE(after.first().value(QStringLiteral("key-mgmt")).toString(), QStringLiteral("sae"));
}

void TestNetworkManagerClient::networkNotInRange()
{
    startNetworkManager();
    // A device but no access point; without the device the answer would be NoDevice, as in
    // noWifiDevice().
    addDevice();
    QCOMPARE(join({QStringLiteral("Far Away"), NetworkManagerClient::Security::WPA,
                   QStringLiteral("whatever1"), false}),
             NetworkManagerClient::Result::NotInRange);
    QCOMPARE(wirelessSettings(QStringLiteral("Far Away")).size(), 0);
}

void TestNetworkManagerClient::noWifiDevice()
{
    startNetworkManager();
    QCOMPARE(join({QStringLiteral("Home"), NetworkManagerClient::Security::WPA,
                   QStringLiteral("password1"), false}),
             NetworkManagerClient::Result::NoDevice);
}

void TestNetworkManagerClient::networkManagerAbsent()
{
    // No startNetworkManager() here: the bus is up but nobody owns the name, which relies on
    // cleanup() having waited for the previous fake to leave.
    QCOMPARE(join({QStringLiteral("Home"), NetworkManagerClient::Security::WPA,
                   QStringLiteral("password1"), false}),
             NetworkManagerClient::Result::NotRunning);
}

GLIMMET_TEST_GUILESS_MAIN(TestNetworkManagerClient)
#include "tst_networkmanagerclient.moc"
