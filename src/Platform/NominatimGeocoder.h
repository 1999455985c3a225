#pragma once

#include "Platform/ReverseGeocoder.h"

#include <QPointer>
#include <QTimer>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// Reverse geocoding with a Nominatim service: its "reverse" endpoint (a setting), answers in
// the user's language. The service allows one request a second: a request asked for while one
// is under way, or within a second of the last, waits; only the newest waiting one is kept and
// the one it replaces is answered with an error. Requests give up after `timeoutMs`. With
// look-ups switched off in the settings nothing leaves the machine and every request fails.
class NominatimGeocoder : public ReverseGeocoder
{
    Q_OBJECT
public:
    static constexpr int minIntervalMs = 1000;
    static constexpr int timeoutMs = 10000;

    explicit NominatimGeocoder(QObject* parent = nullptr);
    ~NominatimGeocoder() override;

    void reverseGeocode(const QGeoCoordinate& coordinate, Done done) override;

    // The request for a position, as sent.
    QNetworkRequest request(const QGeoCoordinate& coordinate) const;
    static QString userAgent();
    // The placemarks of an answer (one, or none when it has no address); false for an
    // answer that is not Nominatim's.
    static bool parseAnswer(const QByteArray& body, QList<Placemark>* placemarks, QString* error);

    int requestsSent() const { return m_sent; }

private:
    struct Pending
    {
        QGeoCoordinate coordinate;
        Done done;
    };
    void sendNext();
    void finished(QNetworkReply* reply, const Done& done);

    QNetworkAccessManager* m_network;
    std::optional<Pending> m_waiting;
    QPointer<QNetworkReply> m_inFlight;
    std::optional<qint64> m_lastSentMs; // Clock::steadyMs()
    QTimer m_wait;
    int m_sent = 0;
};
