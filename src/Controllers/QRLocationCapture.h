#pragma once

#include "Platform/Permissions.h"
#include "Platform/Placemark.h"

#include <QGeoCoordinate>
#include <QGeoPositionInfo>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class Code;
class PositionSource;
class QWidget;
class ReverseGeocoder;

// The place of a scanned code while its page is open in add mode: follows the device's
// position (when location use is allowed), keeps a one-line address of it, and holds the
// save-location switch. The page shows locationText() in its location row and saveLocation()
// in its switch row, reloading them when told; the confirmed save calls attachPlace().
class QRLocationCapture : public QObject
{
    Q_OBJECT
public:
    // Positions within this distance of the last geocoded one keep its address.
    static constexpr double sameAddressMetres = 20.0;

    // Sources left out are the machine's own (PositionSource / ReverseGeocoder::createDefault);
    // the machine's position source is created when tracking first starts.
    explicit QRLocationCapture(QWidget* presenter, std::unique_ptr<PositionSource> positions = {},
                               std::unique_ptr<ReverseGeocoder> geocoder = {},
                               QObject* parent = nullptr);
    ~QRLocationCapture() override;

    // At the page's load (add mode): tracks at once when location use is already allowed.
    void start();

    bool saveLocation() const { return m_saveLocation; }
    const std::optional<QGeoCoordinate>& userLocation() const { return m_userLocation; }
    const std::optional<QString>& userAddress() const { return m_userAddress; }
    bool isTracking() const;
    // What the location row shows: the address, else the position's coordinates, or the
    // "t_na" text while no position is known.
    QString locationText() const;

    // The save-location switch was turned.
    void switchChanged(bool isOn);
    // The location permission changed (the answer to our question, or the Permissions page).
    void authorizationChanged(Permissions::State state);
    // Positions from the source; the first one counts.
    void positionsDelivered(const QList<QGeoPositionInfo>& positions);

    // The confirmed save: a scanned code gets a new Location with the tracked position and
    // address when the switch is on and a position is known. Does not save the store.
    void attachPlace(Code& code) const;

    // The placemark in one line: sub-locality, street, house number, locality, area, country,
    // postal code, those with text joined by ", ".
    static QString oneLineAddress(const Placemark& placemark);

signals:
    // The switch row must show saveLocation() again (it was turned off for the user).
    void saveLocationRowChanged();
    // The location row must show locationText() again.
    void locationRowChanged();

private:
    void startUpdates();
    void stopUpdates();

    QPointer<QWidget> m_presenter;
    std::unique_ptr<PositionSource> m_positions;
    std::unique_ptr<ReverseGeocoder> m_geocoder;
    bool m_saveLocation = false;
    std::optional<QGeoCoordinate> m_userLocation;
    std::optional<QString> m_userAddress;
    // Answers asked for before the switch last went off describe a forgotten position.
    int m_generation = 0;
};
