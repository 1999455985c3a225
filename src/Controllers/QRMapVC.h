#pragma once

#include "Kit/Map/MapView.h"
#include "Kit/Map/MapViewDelegate.h"
#include "Kit/Navigation/ViewController.h"

#include <QPointer>
#include <memory>
#include <optional>

class Code;

// The map of the places where codes were scanned; with a code set, the map of that code alone;
// with a place set too, the place the code's text names (a "geo:" code), shown at once.
// Pins are rebuilt from the store every time the screen appears; only the first map shown in
// a run of the application moves to show its pins.
class QRMapVC : public ViewController, public MapViewDelegate
{
    Q_OBJECT
public:
    explicit QRMapVC(QWidget* parent = nullptr);
    ~QRMapVC() override;

    std::shared_ptr<Code> code() const { return m_code; }
    void setCode(const std::shared_ptr<Code>& code) { m_code = code; }
    std::optional<MapCoordinate> place() const { return m_place; }
    void setPlace(const std::optional<MapCoordinate>& place) { m_place = place; }

    MapView* mapView() const { return m_mapView; }

    // Replaces every pin with one for each code that has a place (or for `code` alone).
    void reloadAnnotations();
    // The pin of a code that has a place; none for a code without one.
    static std::shared_ptr<MapAnnotation> makeAnnotation(const std::shared_ptr<Code>& code);

    // Answers to the map.
    QImage mapViewPinImage(MapView* mapView, const MapAnnotation& annotation, qreal scale) override;
    QWidget* mapViewCalloutView(MapView* mapView, const MapAnnotation& annotation) override;
    void mapViewDidAddAnnotations(MapView* mapView,
                                  const QList<std::shared_ptr<MapAnnotation>>& added) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<Code> m_code;
    std::optional<MapCoordinate> m_place;
    QPointer<MapView> m_mapView;
};
