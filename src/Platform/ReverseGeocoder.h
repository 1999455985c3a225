#pragma once

#include "Platform/Placemark.h"

#include <QGeoCoordinate>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// Turns a position into placemarks. Answers arrive on the main thread: the placemarks (maybe
// none), or an error text. An answer still due when the geocoder is destroyed never comes.
class ReverseGeocoder : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const QList<Placemark>& placemarks, const QString& error)>;

    using QObject::QObject;

    virtual void reverseGeocode(const QGeoCoordinate& coordinate, Done done) = 0;

    // Glimmet's geocoder: Nominatim at the endpoint of the settings.
    static std::unique_ptr<ReverseGeocoder> createDefault();
};
