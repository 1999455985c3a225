/*
 * Joins a Wi-Fi network in two stages. join() makes blocking D-Bus calls to find the device, the
 * access point and a saved connection, then updates or adds the connection and activates it. After
 * that a timer reads the active connection's state until it is up, gone or past the deadline. The
 * outcomes pass through finish(), which stops the timer and gives up the callback, so one join
 * reports once. The callback may run before join() returns, for example when NetworkManager is not
 * on the bus.
 */
#include "Platform/NetworkManagerClient.h"

#include "Platform/Strings.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDateTime>
#include <QTimer>
#include <QUuid>

// NetworkManager's settings: setting name → property → value ("a{sa{sv}}").
using NMSettings = QMap<QString, QVariantMap>;
// Lets QVariant and QtDBus carry the nested map; the signature is registered separately in
// registerTypes().
Q_DECLARE_METATYPE(NMSettings)

namespace {

const QString service = QStringLiteral("org.freedesktop.NetworkManager");
const QString managerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString settingsPath = QStringLiteral("/org/freedesktop/NetworkManager/Settings");
const QString managerInterface = QStringLiteral("org.freedesktop.NetworkManager");
const QString deviceInterface = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString wirelessInterface = QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless");
const QString accessPointInterface = QStringLiteral("org.freedesktop.NetworkManager.AccessPoint");
const QString settingsInterface = QStringLiteral("org.freedesktop.NetworkManager.Settings");
const QString connectionInterface =
    QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");
const QString activeInterface = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString wirelessSetting = QStringLiteral("802-11-wireless");
const QString securitySetting = QStringLiteral("802-11-wireless-security");

// These numbers belong to NetworkManager's D-Bus interface and must match it.
constexpr uint deviceTypeWifi = 2;
constexpr uint activeStateActivated = 2;
constexpr uint activeStateDeactivated = 4;
constexpr int callTimeoutMs = 10000;

void registerTypes()
{
    // A static initialiser runs once, however many clients are made. Without the registration,
    // GetSettings replies could not be read as NMSettings nor Update arguments be sent.
    static const bool registered = [] {
        qDBusRegisterMetaType<NMSettings>();
        return true;
    }();
    Q_UNUSED(registered);
}

QVariant dbusProperty(const QDBusConnection& bus, const QString& path, const QString& interface,
                      const QString& name)
{
    // Blocks for up to callTimeoutMs. A failed read gives an invalid QVariant, which callers rely
    // on: toUInt() turns it into 0, and pollActivation() takes it as a vanished connection.
    QDBusInterface properties(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                              bus);
    properties.setTimeout(callTimeoutMs);
    const QDBusReply<QDBusVariant> reply = properties.call(QStringLiteral("Get"), interface, name);
    return reply.isValid() ? reply.value().variant() : QVariant();
}

QByteArray bytes(const QVariant& value)
{
    return value.toByteArray();
}

// The device's reason for its last state change: (state, reason).
uint stateReason(const QDBusConnection& bus, const QString& device)
{
    const QVariant value =
        dbusProperty(bus, device, deviceInterface, QStringLiteral("StateReason"));
    // A D-Bus structure arrives as an undecoded QDBusArgument. Anything else means the read
    // failed, and the 0 returned ends as Result::Failed in resultOfReason().
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return 0;
    uint state = 0, reason = 0;
    const QDBusArgument argument = value.value<QDBusArgument>();
    argument.beginStructure();
    argument >> state >> reason;
    argument.endStructure();
    return reason;
}

// What the failure of an activation means for the user, from the device's state reason.
NetworkManagerClient::Result resultOfReason(uint reason)
{
    // A bad password is not reported as such: it shows as missing secrets or as trouble in the
    // supplicant, the part that does the handshake. So 8 gives WrongPassword, 53 NotInRange, and
    // an unlisted reason plain Failed.
    switch (reason) {
    case 7:  // no secrets
    case 8:  // supplicant disconnected
    case 9:  // supplicant configuration failed
    case 10: // supplicant failed
    case 11: // supplicant timed out
        return NetworkManagerClient::Result::WrongPassword;
    case 53: // SSID not found
        return NetworkManagerClient::Result::NotInRange;
    default:
        return NetworkManagerClient::Result::Failed;
    }
}

NMSettings securitySettings(const NetworkManagerClient::Network& network)
{
    NMSettings settings;
    QVariantMap security;
    switch (network.security) {
    case NetworkManagerClient::Security::Open:
        // An empty map, so the caller adds no security section; an open network must not have one.
        return settings;
    case NetworkManagerClient::Security::WEP:
        // For NetworkManager "none" means WEP keys without key management, not an open network.
        security.insert(QStringLiteral("key-mgmt"), QStringLiteral("none"));
        security.insert(QStringLiteral("wep-key0"), network.password);
        security.insert(QStringLiteral("wep-key-type"), uint(1)); // a key, hex or ASCII
        break;
    case NetworkManagerClient::Security::WPA:
        security.insert(QStringLiteral("key-mgmt"), QStringLiteral("wpa-psk"));
        security.insert(QStringLiteral("psk"), network.password);
        break;
    case NetworkManagerClient::Security::SAE:
        security.insert(QStringLiteral("key-mgmt"), QStringLiteral("sae"));
        security.insert(QStringLiteral("psk"), network.password);
        break;
    }
    settings.insert(securitySetting, security);
    return settings;
}

NMSettings newConnection(const NetworkManagerClient::Network& network)
{
    NMSettings settings = securitySettings(network);
    settings.insert(QStringLiteral("connection"),
                    {{QStringLiteral("id"), network.ssid},
                     {QStringLiteral("type"), wirelessSetting},
                     {QStringLiteral("uuid"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                     {QStringLiteral("autoconnect"), true}});
    // The name goes out as bytes (toUtf8), the type NetworkManager expects for an SSID; a QString
    // would be sent as a D-Bus string.
    QVariantMap wireless{{QStringLiteral("ssid"), network.ssid.toUtf8()},
                         {QStringLiteral("mode"), QStringLiteral("infrastructure")},
                         {QStringLiteral("hidden"), network.hidden}};
    // This entry names the section made by securitySettings(), so the two must be present or
    // absent together.
    if (network.security != NetworkManagerClient::Security::Open)
        wireless.insert(QStringLiteral("security"), securitySetting);
    settings.insert(wirelessSetting, wireless);
    settings.insert(QStringLiteral("ipv4"), {{QStringLiteral("method"), QStringLiteral("auto")}});
    settings.insert(QStringLiteral("ipv6"), {{QStringLiteral("method"), QStringLiteral("auto")}});
    return settings;
}

} // namespace

NetworkManagerClient::NetworkManagerClient(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
    , m_poll(new QTimer(this))
{
    registerTypes();
    // At this interval a connection that comes up is noticed about 0.2 s later at most, apart from
    // the time the D-Bus call takes.
    m_poll->setInterval(200);
    connect(m_poll, &QTimer::timeout, this, &NetworkManagerClient::pollActivation);
}

NetworkManagerClient::~NetworkManagerClient() = default;

void NetworkManagerClient::join(const Network& network,
                                const std::function<void(Result, const QString&)>& done)
{
    // Stored before the first check because the early exits report through finish(), which calls
    // m_done. Stopping the timer keeps a poll from an earlier join from reporting to the new
    // callback.
    m_done = done;
    m_poll->stop();
    // interface() is null without a usable bus, so it is tested before it is used.
    if (!m_bus.isConnected() || !m_bus.interface() ||
        !m_bus.interface()->isServiceRegistered(service)) {
        finish(Result::NotRunning);
        return;
    }

    QDBusInterface manager(service, managerPath, managerInterface, m_bus);
    manager.setTimeout(callTimeoutMs);
    const QDBusReply<QList<QDBusObjectPath>> devices = manager.call(QStringLiteral("GetDevices"));
    if (!devices.isValid()) {
        finish(Result::NotRunning, devices.error().message());
        return;
    }
    m_devicePath.clear();
    for (const QDBusObjectPath& device : devices.value()) {
        // A device whose type cannot be read counts as 0 and is passed over. The first one of type
        // 2 is taken, even if there are more.
        if (dbusProperty(m_bus, device.path(), deviceInterface, QStringLiteral("DeviceType"))
                .toUInt() == deviceTypeWifi) {
            m_devicePath = device.path();
            break;
        }
    }
    if (m_devicePath.isEmpty()) {
        finish(Result::NoDevice);
        return;
    }

    // The access point broadcasting the name; a hidden network is not seen before joining.
    QString accessPoint = QStringLiteral("/");
    QDBusInterface wireless(service, m_devicePath, wirelessInterface, m_bus);
    wireless.setTimeout(callTimeoutMs);
    const QDBusReply<QList<QDBusObjectPath>> points =
        wireless.call(QStringLiteral("GetAllAccessPoints"));
    // Names are compared as UTF-8 bytes, the form in which both access points and saved
    // connections hold them.
    const QByteArray ssid = network.ssid.toUtf8();
    if (points.isValid()) {
        for (const QDBusObjectPath& point : points.value()) {
            if (bytes(dbusProperty(m_bus, point.path(), accessPointInterface,
                                   QStringLiteral("Ssid"))) == ssid) {
                accessPoint = point.path();
                break;
            }
        }
    }
    // "/" is the D-Bus way to say no particular object. It is let through for a hidden network,
    // leaving NetworkManager to search for it; a visible one that was not found ends here.
    if (accessPoint == QLatin1String("/") && !network.hidden) {
        finish(Result::NotInRange);
        return;
    }

    // A saved connection for this name is brought up to date rather than duplicated.
    QString saved;
    QDBusInterface settings(service, settingsPath, settingsInterface, m_bus);
    settings.setTimeout(callTimeoutMs);
    const QDBusReply<QList<QDBusObjectPath>> connections =
        settings.call(QStringLiteral("ListConnections"));
    NMSettings savedSettings;
    if (connections.isValid()) {
        for (const QDBusObjectPath& connection : connections.value()) {
            QDBusInterface candidate(service, connection.path(), connectionInterface, m_bus);
            candidate.setTimeout(callTimeoutMs);
            const QDBusReply<NMSettings> current = candidate.call(QStringLiteral("GetSettings"));
            // A connection whose settings cannot be read is skipped, not treated as an error; if
            // no other matches, a new one is added.
            if (!current.isValid())
                continue;
            const NMSettings values = current.value();
            // The type is checked as well as the name, so wired or VPN connections are not
            // touched.
            if (values.value(QStringLiteral("connection")).value(QStringLiteral("type")) !=
                    wirelessSetting ||
                bytes(values.value(wirelessSetting).value(QStringLiteral("ssid"))) != ssid) {
                continue;
            }
            saved = connection.path();
            savedSettings = values;
            break;
        }
    }

    QString activePath;
    QString error;
    if (!saved.isEmpty()) {
        // Update replaces the whole connection, so the edit starts from the settings just read;
        // otherwise things like a fixed IP address would be lost.
        NMSettings updated = savedSettings;
        // The old section goes first, so that nothing of another kind stays behind: after a change
        // from WEP to WPA, a leftover wep-key0 would sit beside the psk. For an open network
        // nothing is put back.
        updated.remove(securitySetting);
        const NMSettings security = securitySettings(network);
        for (auto it = security.begin(); it != security.end(); ++it)
            updated.insert(it.key(), it.value());
        QVariantMap wirelessValues = updated.value(wirelessSetting);
        wirelessValues.insert(QStringLiteral("hidden"), network.hidden);
        // Keeps the reference in step with the section removed or inserted above.
        if (network.security == Security::Open)
            wirelessValues.remove(QStringLiteral("security"));
        else
            wirelessValues.insert(QStringLiteral("security"), securitySetting);
        updated.insert(wirelessSetting, wirelessValues);
        QDBusInterface connection(service, saved, connectionInterface, m_bus);
        connection.setTimeout(callTimeoutMs);
        const QDBusReply<void> update =
            connection.call(QStringLiteral("Update"), QVariant::fromValue(updated));
        if (!update.isValid()) {
            finish(Result::Failed, update.error().message());
            return;
        }
        // Sent after Update has succeeded, so the activation uses the new password.
        const QDBusReply<QDBusObjectPath> active = manager.call(
            QStringLiteral("ActivateConnection"), QVariant::fromValue(QDBusObjectPath(saved)),
            QVariant::fromValue(QDBusObjectPath(m_devicePath)),
            QVariant::fromValue(QDBusObjectPath(accessPoint)));
        if (active.isValid())
            activePath = active.value().path();
        else
            error = active.error().message();
    } else {
        const QDBusMessage reply = manager.call(QStringLiteral("AddAndActivateConnection"),
                                                QVariant::fromValue(newConnection(network)),
                                                QVariant::fromValue(QDBusObjectPath(m_devicePath)),
                                                QVariant::fromValue(QDBusObjectPath(accessPoint)));
        // The reply holds two paths, the saved connection and then the active one. QDBusReply
        // would give just the first, so the message is read directly and its size checked before
        // index 1.
        if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 2)
            activePath = reply.arguments().at(1).value<QDBusObjectPath>().path();
        else
            error = reply.errorMessage();
    }
    // Both branches meet here: an empty path means the activation was refused, and error holds the
    // bus's message.
    if (activePath.isEmpty()) {
        finish(Result::Failed, error);
        return;
    }
    m_activePath = activePath;
    // Counted from the accepted activation, so the time spent in the calls above does not shorten
    // the wait.
    m_deadline = QDateTime::currentMSecsSinceEpoch() + m_timeoutMs;
    // The first look is immediate. If it already settles the matter, finish() has emptied m_done
    // and the timer must not start, or it would go on polling a finished join.
    pollActivation();
    if (m_done)
        m_poll->start();
}

void NetworkManagerClient::pollActivation()
{
    const QVariant state =
        dbusProperty(m_bus, m_activePath, activeInterface, QStringLiteral("State"));
    // Success is tested before the deadline, so a connection that comes up just as time runs out
    // still counts.
    if (state.isValid() && state.toUInt() == activeStateActivated) {
        finish(Result::Connected);
        return;
    }
    // A failed activation removes the active connection: its state can no longer be read.
    if (!state.isValid() || state.toUInt() == activeStateDeactivated) {
        // The reason is asked of the device, which outlives the active connection.
        finish(resultOfReason(stateReason(m_bus, m_devicePath)));
        return;
    }
    // With the default of 45000 ms, the first poll after 45 s that finds the connection still
    // pending ends the wait.
    if (QDateTime::currentMSecsSinceEpoch() > m_deadline)
        finish(Result::Failed, QStringLiteral("the connection did not come up in time"));
}

QString NetworkManagerClient::resultText(Result result)
{
    switch (result) {
    case Result::Connected:
        return Strings::text("t_wifi_connected");
    case Result::WrongPassword:
        return Strings::text("t_wifi_wrong_password");
    case Result::NotInRange:
        return Strings::text("t_wifi_not_in_range");
    case Result::NoDevice:
        return Strings::text("t_wifi_no_device");
    case Result::NotRunning:
        return Strings::text("t_wifi_no_networkmanager");
    // Failed leaves the switch for the text below, which also serves a value outside the enum.
    case Result::Failed:
        break;
    }
    return Strings::text("t_wifi_failed");
}

void NetworkManagerClient::finish(Result result, const QString& detail)
{
    m_poll->stop();
    // The callback is moved out before it runs, so it may call join() again without its new m_done
    // being cleared afterwards. A moved-from std::function has no defined content, hence the
    // explicit nullptr, which join() tests after its first poll.
    auto done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(result, detail);
}
