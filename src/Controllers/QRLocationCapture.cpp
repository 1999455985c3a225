/*
 * Follows the device's position and turns it into a one-line address for a scanned code. Positions
 * arrive in positionsDelivered(), which stores the coordinates at once and asks the geocoder for
 * the address, whose answer comes later. The switch, the permission and the position are separate
 * states: attachPlace() needs the switch on and a position known, while the address may still be
 * missing. Turning the switch off forgets both position and address and makes pending answers
 * void.
 */
#include "Controllers/QRLocationCapture.h"

#include "Controllers/PermissionPrompt.h"
#include "Extensions/PlaceText.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/Location.h"
#include "Platform/PositionSource.h"
#include "Platform/ReverseGeocoder.h"
#include "Platform/Strings.h"

#include <QWidget>

QRLocationCapture::QRLocationCapture(QWidget* presenter, std::unique_ptr<PositionSource> positions,
                                     std::unique_ptr<ReverseGeocoder> geocoder, QObject* parent)
    : QObject(parent)
    , m_presenter(presenter)
    , m_positions(std::move(positions))
    , m_geocoder(geocoder ? std::move(geocoder) : ReverseGeocoder::createDefault())
{
    // Only a source handed in is connected here; the default one is connected in startUpdates(),
    // when it is created.
    if (m_positions)
        connect(m_positions.get(), &PositionSource::positionsUpdated, this,
                &QRLocationCapture::positionsDelivered);
    connect(&Permissions::shared(), &Permissions::stateChanged, this,
            [this](Permissions::Capability capability, Permissions::State state) {
                if (capability == Permissions::Capability::Location)
                    authorizationChanged(state);
            });
}

QRLocationCapture::~QRLocationCapture()
{
    if (m_positions)
        m_positions->stopUpdates();
}

void QRLocationCapture::start()
{
    if (Permissions::shared().isAuthorized(Permissions::Capability::Location))
        startUpdates();
}

bool QRLocationCapture::isTracking() const
{
    return m_positions && m_positions->isUpdating();
}

QString QRLocationCapture::locationText() const
{
    if (m_userAddress)
        return *m_userAddress;
    // A position without an address (offline, look-ups off or failed) is still a place.
    if (m_userLocation)
        return PlaceText::coordinates(m_userLocation->latitude(), m_userLocation->longitude());
    return Strings::text("t_na");
}

void QRLocationCapture::startUpdates()
{
    // The machine's positioning service is reached only once positions are wanted: a page
    // whose user never allows location use never talks to it.
    if (!m_positions) {
        m_positions = PositionSource::createDefault();
        connect(m_positions.get(), &PositionSource::positionsUpdated, this,
                &QRLocationCapture::positionsDelivered);
    }
    m_positions->startUpdates();
}

void QRLocationCapture::stopUpdates()
{
    if (m_positions)
        m_positions->stopUpdates();
}

// Turning on sets the switch before permission is known. If the answer is no,
// authorizationChanged() turns it off again and has the row reloaded.
void QRLocationCapture::switchChanged(bool isOn)
{
    m_saveLocation = isOn;
    if (!isOn) {
        stopUpdates();
        m_userLocation.reset();
        m_userAddress.reset();
        // Voids look-ups still under way: one asked at generation 0 finds 1 here when it answers
        // and is dropped, so it cannot bring back the address just cleared.
        ++m_generation;
        emit locationRowChanged();
        return;
    }
    if (Permissions::shared().isAuthorized(Permissions::Capability::Location)) {
        startUpdates();
        return;
    }
    // The question may be answered after this object is gone, so the callback holds a guarded
    // pointer instead of `this`.
    QPointer<QRLocationCapture> self(this);
    requestAccess(Permissions::Capability::Location, m_presenter, [self](bool) {
        if (self)
            self->authorizationChanged(
                Permissions::shared().state(Permissions::Capability::Location));
    });
}

void QRLocationCapture::authorizationChanged(Permissions::State state)
{
    // Permission alone starts the tracking but leaves the switch as it was; being allowed does not
    // mean the user wants the place saved.
    if (state == Permissions::State::Authorized) {
        startUpdates();
        return;
    }
    m_saveLocation = false;
    emit saveLocationRowChanged();
}

void QRLocationCapture::positionsDelivered(const QList<QGeoPositionInfo>& positions)
{
    if (positions.isEmpty())
        return;
    const std::optional<QGeoCoordinate> previous = m_userLocation;
    // Replaced before the distance check, so attachPlace() gets the newest coordinates even when
    // no new look-up is made.
    m_userLocation = positions.first().coordinate();
    // With an address known, a move of 12 m asks nothing and one of 30 m asks again. Without an
    // address every delivery asks, so a failed look-up is retried.
    if (previous && previous->distanceTo(*m_userLocation) <= sameAddressMetres && m_userAddress)
        return;
    if (!m_userAddress)
        emit locationRowChanged(); // the coordinates, until an address is known

    QPointer<QRLocationCapture> self(this);
    const int generation = m_generation;
    m_geocoder->reverseGeocode(*m_userLocation, [self,
                                                 generation](const QList<Placemark>& placemarks,
                                                             const QString& error) {
        // A failed or empty answer leaves the address as it was, and locationText() falls back to
        // the coordinates if there was none.
        if (!self || generation != self->m_generation || !error.isEmpty() || placemarks.isEmpty())
            return;
        self->m_userAddress = oneLineAddress(placemarks.first());
        emit self->locationRowChanged();
    });
}

void QRLocationCapture::attachPlace(Code& code) const
{
    ManagedObjectContext* context = AMCoreData::context();
    // The user's own codes get no place, nor does a code saved before the first position has
    // arrived.
    if (!m_saveLocation || !m_userLocation || code.isOwn() || !context)
        return;
    const std::shared_ptr<Location> location = context->insert<Location>();
    location->setLat(m_userLocation->latitude());
    location->setLon(m_userLocation->longitude());
    // May be unset: the place is then stored with coordinates only.
    location->setAddress(m_userAddress);
    code.setLocation(location);
}

// Blank parts are skipped, so street "Main Street", number "5", locality "Springfield" and a
// postal code of spaces give "Main Street, 5, Springfield". Trimming is only for the test; the
// text is joined as it came.
QString QRLocationCapture::oneLineAddress(const Placemark& placemark)
{
    QStringList used;
    for (const std::optional<QString>* part :
         {&placemark.subLocality, &placemark.thoroughfare, &placemark.subThoroughfare,
          &placemark.locality, &placemark.administrativeArea, &placemark.country,
          &placemark.postalCode}) {
        if (*part && !(*part)->trimmed().isEmpty())
            used.append(**part);
    }
    return used.join(QStringLiteral(", "));
}
