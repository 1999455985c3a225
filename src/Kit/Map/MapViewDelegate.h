#pragma once

#include <QImage>
#include <QList>
#include <memory>

class MapAnnotation;
class MapView;
class QWidget;

// What a map asks its owner. Every answer is optional: the defaults give the map's own
// round pin, no callout, and nothing to do after adding.
class MapViewDelegate
{
public:
    virtual ~MapViewDelegate() = default;

    // The pin's picture, drawn at `scale` device pixels a point (its device pixel ratio
    // says its size in points). The map keeps it while the annotation is on the map.
    virtual QImage mapViewPinImage(MapView* /*mapView*/, const MapAnnotation& /*annotation*/,
                                   qreal /*scale*/)
    {
        return {};
    }
    // A fresh callout view for the selected annotation; the map owns it from then on. If it
    // also is a MapCalloutView the map configures it with the annotation's view model.
    virtual QWidget* mapViewCalloutView(MapView* /*mapView*/, const MapAnnotation& /*annotation*/)
    {
        return nullptr;
    }
    // Called after annotations were added (never for an empty list).
    virtual void mapViewDidAddAnnotations(MapView* /*mapView*/,
                                          const QList<std::shared_ptr<MapAnnotation>>& /*added*/)
    {}
};
