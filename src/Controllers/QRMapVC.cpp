/*
 * Shows scanned codes as pins on a map and answers the map's questions about them. Each time the
 * screen appears, reloadAnnotations() replaces the pins; each pin carries a callout model that
 * leads back to its code. The map then calls this class as its delegate for the picture, the
 * callout and the move to the new pins. The code and place that are set decide which pins there
 * are, so they should be set before the screen appears.
 */
#include "Controllers/QRMapVC.h"

#include "Controllers/LinkOpener.h"
#include "Controllers/QRCalloutViewModel.h"
#include "Extensions/CodeImages.h"
#include "Kit/Map/MapAnnotation.h"
#include "Kit/Map/MapView.h"
#include "Managers/RunOnce.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/Location.h"
#include "Platform/Strings.h"
#include "Views/QRCalloutView.h"

#include <QVBoxLayout>

namespace {

// Null when the annotation's model is of another type, so callers must check the result.
std::shared_ptr<Code> codeOf(const MapAnnotation& annotation)
{
    const auto model = std::dynamic_pointer_cast<QRCalloutViewModel>(annotation.viewModel());
    return model ? model->code() : nullptr;
}

} // namespace

QRMapVC::QRMapVC(QWidget* parent)
    : ViewController(parent)
{
    setTitle(Strings::text("t_map"));
}

QRMapVC::~QRMapVC()
{
    // The map is a child widget and is destroyed only after this part of the object is gone, so it
    // must not keep a delegate pointer to it.
    if (m_mapView)
        m_mapView->setDelegate(nullptr);
}

void QRMapVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_mapView = new MapView(this);
    layout->addWidget(m_mapView);
    // Our pins are 42-point pictures whose tip touches the place.
    m_mapView->setPinSize({42, 42});
    // The tip is 40.4 points down a 42-point picture, about 0.96 of its height, and halfway
    // across.
    m_mapView->setPinAnchor({0.5, 40.4 / 42.0});
    m_mapView->setDelegate(this);
    m_mapView->show();
    setTitle(Strings::text("t_map"));
}

void QRMapVC::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    reloadAnnotations();
}

std::shared_ptr<MapAnnotation> QRMapVC::makeAnnotation(const std::shared_ptr<Code>& code)
{
    // A null code is treated like a code without a location.
    const auto location = code ? code->location() : nullptr;
    if (!location)
        return nullptr;
    return std::make_shared<MapAnnotation>(std::make_shared<QRCalloutViewModel>(code),
                                           MapCoordinate{location->lat(), location->lon()});
}

void QRMapVC::reloadAnnotations()
{
    // The map view is created in viewDidLoad(), and this method may be called before the screen
    // was ever shown.
    loadViewIfNeeded();
    m_mapView->removeAnnotations(m_mapView->annotations());
    QList<std::shared_ptr<MapAnnotation>> annotations;
    // A set place wins over the location where the code was scanned. A code with neither leaves
    // the map empty, and without a code the whole store is shown.
    if (m_code && m_place) {
        annotations.append(std::make_shared<MapAnnotation>(
            std::make_shared<QRCalloutViewModel>(m_code), *m_place));
    } else if (m_code) {
        if (auto annotation = makeAnnotation(m_code))
            annotations.append(annotation);
    } else {
        const auto codes = AMCoreData::fetch<Code>(AMCoreData::context());
        annotations.reserve(codes.size());
        for (const auto& code : codes) {
            if (code->location())
                annotations.append(makeAnnotation(code));
        }
    }
    m_mapView->addAnnotations(annotations);
}

QImage QRMapVC::mapViewPinImage(MapView*, const MapAnnotation& annotation, qreal scale)
{
    const auto code = codeOf(annotation);
    return code ? CodeImages::pinImage(*code, scale) : QImage();
}

QWidget* QRMapVC::mapViewCalloutView(MapView*, const MapAnnotation& annotation)
{
    auto* callout = QRCalloutView::load();
    // Copied for the button's handler, which may run after the pins have been replaced.
    const MapCoordinate place = annotation.coordinate();
    connect(callout, &QRCalloutView::openInMapsClicked, this,
            [this, place] { openURL(MapView::geoURL(place), this); });
    return callout;
}

void QRMapVC::mapViewDidAddAnnotations(MapView* mapView,
                                       const QList<std::shared_ptr<MapAnnotation>>&)
{
    // A place named by a code is what the map is opened for.
    if (m_place) {
        // Returns without reaching runOnce, so a map opened for a place does not use up the single
        // automatic move.
        mapView->showAnnotations(mapView->annotations(), true);
        return;
    }
    // Only the first map of a run moves to its pins; later ones keep the region they have.
    runOnce(QStringLiteral("QRMapVC.mapViewDidAddAnnotations.showAnnotations"),
            [mapView] { mapView->showAnnotations(mapView->annotations(), true); });
}
