/*
 * Turns coordinates into HTTP queries and hands the decoded placemarks, or an error text, to the
 * caller's callback. An accepted position goes into a single waiting slot. sendNext moves it to
 * the network once no reply is outstanding and the minimum interval has passed; otherwise the
 * timer or the end of the current reply tries again. finished decodes the body, calls back and
 * then looks at the slot once more.
 */
#include "Platform/NominatimGeocoder.h"

#include "Platform/Clock.h"
#include "Platform/Settings.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

std::unique_ptr<ReverseGeocoder> ReverseGeocoder::createDefault()
{
    return std::make_unique<NominatimGeocoder>();
}

NominatimGeocoder::NominatimGeocoder(QObject* parent)
    : ReverseGeocoder(parent)
    , m_network(new QNetworkAccessManager(this))
{
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, &NominatimGeocoder::sendNext);
}

NominatimGeocoder::~NominatimGeocoder()
{
    // Answers for whoever asked are not wanted any more.
    m_waiting.reset();
    // abort() emits finished() at once, so the connection has to go first; otherwise the callback
    // would run in the middle of destruction.
    if (m_inFlight) {
        m_inFlight->disconnect(this);
        m_inFlight->abort();
    }
}

QString NominatimGeocoder::userAgent()
{
    return QStringLiteral("Glimmet/%1 (QR code and barcode scanner for Linux)")
        .arg(QCoreApplication::applicationVersion().isEmpty()
                 ? QStringLiteral(GLIMMET_VERSION)
                 : QCoreApplication::applicationVersion());
}

QNetworkRequest NominatimGeocoder::request(const QGeoCoordinate& coordinate) const
{
    QUrl url(Settings::shared().text(Settings::Key::GeocoderEndpoint));
    // Starting from the endpoint's own query keeps parameters that are already part of the
    // configured address, since setQuery below replaces the whole query.
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("jsonv2"));
    query.addQueryItem(QStringLiteral("addressdetails"), QStringLiteral("1"));
    // Fixed notation keeps small values out of exponent form: 0.00001 is sent as 0.0000100 and not
    // as 1e-05.
    query.addQueryItem(QStringLiteral("lat"), QString::number(coordinate.latitude(), 'f', 7));
    query.addQueryItem(QStringLiteral("lon"), QString::number(coordinate.longitude(), 'f', 7));
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    QStringList languages = QLocale().uiLanguages();
    if (languages.size() > 3)
        languages = languages.mid(0, 3);
    request.setRawHeader("Accept-Language", languages.join(QLatin1Char(',')).toUtf8());
    request.setTransferTimeout(timeoutMs);
    return request;
}

void NominatimGeocoder::reverseGeocode(const QGeoCoordinate& coordinate, Done done)
{
    // A refused request leaves the waiting slot alone, so a position already queued there is still
    // looked up.
    if (!Settings::shared().flag(Settings::Key::GeocoderEnabled) || !coordinate.isValid()) {
        const QString error =
            coordinate.isValid() ? tr("Address look-ups are switched off") : tr("Not a position");
        // Queued, so the callback does not run before reverseGeocode has returned. With this
        // object as the context, the call is dropped if the geocoder is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [done, error] {
                if (done)
                    done({}, error);
            },
            Qt::QueuedConnection);
        return;
    }
    // With A in flight and B waiting, a new C gets B answered with an error and takes its slot,
    // while A carries on.
    if (m_waiting && m_waiting->done) {
        const Done replaced = std::move(m_waiting->done);
        QMetaObject::invokeMethod(
            this, [replaced] { replaced({}, tr("Replaced by a newer position")); },
            Qt::QueuedConnection);
    }
    m_waiting = Pending{coordinate, std::move(done)};
    sendNext();
}

void NominatimGeocoder::sendNext()
{
    // Nothing is lost by returning while a reply is outstanding, because finished calls sendNext
    // again.
    if (!m_waiting || m_inFlight)
        return;
    const qint64 now = Clock::steadyMs();
    if (m_lastSentMs && now - *m_lastSentMs < minIntervalMs) {
        // The interval counts from the last sending, not from its answer: sent at 5000 and now
        // 5300 gives a wait of 700 ms. Starting the timer again replaces a wait already running.
        m_wait.start(int(minIntervalMs - (now - *m_lastSentMs)));
        return;
    }
    Pending next = std::move(*m_waiting);
    m_waiting.reset();
    m_lastSentMs = now;
    ++m_sent;
    QNetworkReply* reply = m_network->get(request(next.coordinate));
    m_inFlight = reply;
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, done = std::move(next.done)] { finished(reply, done); });
}

void NominatimGeocoder::finished(QNetworkReply* reply, const Done& done)
{
    // This runs inside the reply's own signal, so the reply can be deleted only after control
    // returns to the event loop.
    reply->deleteLater();
    // Cleared before the callback, which may ask for another position; sendNext would otherwise
    // take this reply as still under way.
    m_inFlight = nullptr;
    QList<Placemark> placemarks;
    QString error;
    if (reply->error() != QNetworkReply::NoError)
        error = reply->errorString();
    else
        parseAnswer(reply->readAll(), &placemarks, &error);
    if (done)
        done(placemarks, error);
    sendNext();
}

bool NominatimGeocoder::parseAnswer(const QByteArray& body, QList<Placemark>* placemarks,
                                    QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    // Covers both text that is not JSON and valid JSON of another shape, such as an array.
    if (!document.isObject()) {
        if (error)
            *error = tr("Not an answer of the address service");
        return false;
    }
    const QJsonObject answer = document.object();
    // Positions without an address (the open sea) come back as {"error": "Unable to geocode"}.
    if (answer.contains(QStringLiteral("error"))) {
        if (error)
            *error = answer.value(QStringLiteral("error")).toString();
        // The answer was understood, so this counts as parsed; the list stays empty and the
        // service's text goes to the caller.
        return true;
    }
    const QJsonValue address = answer.value(QStringLiteral("address"));
    if (address.isObject() && placemarks)
        placemarks->append(Placemark::fromNominatimAddress(address.toObject()));
    return true;
}
