/*
 * Draws a tile map with clustered pins, a callout and zoom buttons, and turns mouse, touch, wheel
 * and key input into moves of the view. The view is m_center, in world fractions, and m_zoom;
 * pans, zooms, glides and fits all end in setView(), which limits them and has regionDidChange()
 * mark the pin rectangles stale and ask for a repaint. Painting pulls in the rest: paintTiles()
 * requests the tiles it lacks and items() rebuilds clusters and rectangles. Cluster members are
 * indexes into m_annotations, so m_clustersValid must be cleared whenever that list changes.
 */
#include "Kit/Map/MapView.h"

#include "Kit/Animation/Animator.h"
#include "Kit/Drawing/AppColors.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Map/MapAnnotation.h"
#include "Kit/Map/MapCalloutView.h"
#include "Kit/Map/MapProjection.h"
#include "Kit/Map/MapTileLoader.h"
#include "Kit/Map/MapViewDelegate.h"
#include "Platform/Clock.h"
#include "Platform/Settings.h"
#include "Platform/Strings.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLine>
#include <QLocale>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// In view pixels. moveTo() compares with >, so a press that strays exactly 8 pixels is still a
// tap.
constexpr qreal tapSlop = 8;
constexpr qint64 doubleTapMs = 300;
constexpr qint64 fadeMs = 250;
// Kinetic panning slows by e every this many seconds and stops below the last speed.
constexpr double kineticTimeConstant = 0.325;
constexpr double kineticStopSpeed = 20;
// Speeds are in pixels per second. The start speed must stay above the stop speed for a glide to
// have any length: from 150 it runs for 0.325 × ln(150 / 20), about 0.65 seconds, and covers about
// 42 pixels.
constexpr double kineticStartSpeed = 150;
constexpr qreal keyPanStep = 80;
constexpr int controlSize = 36;
constexpr int controlInset = 10;
// Pin pictures kept, in bytes.
constexpr int pinCacheBytes = 48 * 1024 * 1024;
// Darkened tiles kept, in bytes (a tile takes 256 KiB).
constexpr int darkTileCacheBytes = 32 * 1024 * 1024;

// Milliseconds on the shared clock, which tests set to drive motion step by step.
qint64 clockMs()
{
    return Clock::now().toMSecsSinceEpoch();
}

// Tiles for the dark appearance: lightness turned over (a pale street map becomes a dark
// one) while hue and saturation stay, then dimmed so the bright pins stand out on it.
QImage darkenedTile(const QImage& tile)
{
    // Plain rather than premultiplied pixels, so each can be read as a QRgb and shifted without
    // its alpha getting into the colour.
    QImage image = tile.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
            // The weights add up to 256, so the shift by 8 brings luma back to 0 to 255. One
            // amount is then added to all three channels, which keeps their differences and so the
            // hue. Example: (200, 100, 100) has luma 130, the shift is 30 + 68 - 130 = -32, and
            // the pixel becomes (168, 68, 68).
            const int luma = (r * 77 + g * 150 + b * 29) >> 8;
            // The pale ground (luma near 255) ends near 30, dark lines and text near 170.
            const int shift = 30 + (255 - luma) * 140 / 255 - luma;
            line[x] = qRgba(std::clamp(r + shift, 0, 255), std::clamp(g + shift, 0, 255),
                            std::clamp(b + shift, 0, 255), qAlpha(pixel));
        }
    }
    // Premultiplied pixels are drawn without a conversion each time.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

// Brings a centre back into the world: x wraps into [0, 1), so -0.25 becomes 0.75, and y stops at
// the edges. A tiny negative x can round up to exactly 1 after the subtraction, which is the same
// meridian as 0 and is stored as 0.
QPointF wrapWorld(const QPointF& world)
{
    double x = world.x() - std::floor(world.x());
    if (x >= 1)
        x = 0;
    return {x, std::clamp(world.y(), 0.0, 1.0)};
}

// Graticule spacing in degrees for lines at least `minPixels` apart.
double graticuleStep(double zoom, double minPixels)
{
    static const double steps[] = {30,    15,     10,     5,      2,       1,      0.5,
                                   0.2,   0.1,    0.05,   0.02,   0.01,    0.005,  0.002,
                                   0.001, 0.0005, 0.0002, 0.0001, 0.00005, 0.00002};
    const double pixelsPerDegree = MapProjection::worldSize(zoom) / 360.0;
    // The steps run from coarse to fine and the last one wide enough wins. At zoom 10 a degree is
    // about 728 pixels, so with 96 wanted 0.2° (146 pixels) passes, 0.1° (73) does not, and 0.2 is
    // chosen. At zoom 0 even 30° is only 21 pixels wide, and 30 stays as the coarsest choice.
    double chosen = steps[0];
    for (double step : steps) {
        if (step * pixelsPerDegree < minPixels)
            break;
        chosen = step;
    }
    return chosen;
}

} // namespace

// The loader, buttons, label, animation and timers are children of the map, so Qt deletes them
// with it. Styles and positions are set at the end, once the widgets they touch have their texts
// and sizes.
MapView::MapView(QWidget* parent)
    : QWidget(parent)
    , m_tiles(new MapTileLoader(this))
    , m_clusterer(MapProjection::maxZoom)
    , m_pinImages(pinCacheBytes)
    , m_darkTiles(darkTileCacheBytes)
    , m_zoomInButton(new QToolButton(this))
    , m_zoomOutButton(new QToolButton(this))
    , m_attribution(new QLabel(attribution(), this))
    , m_animation(new QVariantAnimation(this))
    , m_kinetic(new QTimer(this))
    , m_fade(new QTimer(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Qt does not clear the background with this set, so paintGround() has to fill the whole
    // widget on every paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    setMinimumSize(120, 120);

    m_tiles->setUrlTemplate(Settings::shared().text(Settings::Key::MapTileServer));
    m_tiles->setDownloadsEnabled(Settings::shared().flag(Settings::Key::MapTilesEnabled));
    // A new tile starts out nearly transparent, so one repaint is not enough: the timer keeps
    // repainting until paintTiles() finds no tile still fading. With instant motion tiles are
    // drawn opaque and the timer is not needed.
    connect(m_tiles, &MapTileLoader::tileArrived, this, [this] {
        update();
        if (!Animator::instant())
            m_fade->start();
    });

    // The anchor is a fraction of the pin's size: (0.5, 1.0) puts the middle of the bottom edge on
    // the place.
    m_pinAnchor = {0.5, 1.0};
    m_clusterer.setPinSize({42, 42});

    m_zoomInButton->setText(QStringLiteral("+"));
    m_zoomOutButton->setText(QStringLiteral("\u2212"));
    m_zoomInButton->setToolTip(Strings::text("b_zoom_in"));
    m_zoomOutButton->setToolTip(Strings::text("b_zoom_out"));
    m_zoomInButton->setAccessibleName(Strings::text("b_zoom_in"));
    m_zoomOutButton->setAccessibleName(Strings::text("b_zoom_out"));
    setAccessibleName(Strings::text("t_map"));
    for (QToolButton* button : {m_zoomInButton, m_zoomOutButton}) {
        button->setFixedSize(controlSize, controlSize);
        // Reached with Tab too; + and - on the map do the same.
        button->setFocusPolicy(Qt::TabFocus);
        button->setCursor(Qt::PointingHandCursor);
    }
    connect(m_zoomInButton, &QToolButton::clicked, this, &MapView::zoomIn);
    connect(m_zoomOutButton, &QToolButton::clicked, this, &MapView::zoomOut);
    // Presses and drags that begin on the label go through to the map below it.
    m_attribution->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_attribution->setTextFormat(Qt::PlainText);

    m_animation->setDuration(animationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    // The value arrives already eased. When zooming around a point, the centre is worked out
    // afresh from the zoom of each step, which holds that point on its pixel; moving centre and
    // zoom each along a straight line would let it drift.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double t = value.toDouble();
        const double z = m_animFromZoom + (m_animToZoom - m_animFromZoom) * t;
        if (m_animAround) {
            setView(m_animAroundWorld - m_animAroundOffset / MapProjection::worldSize(z), z);
        } else {
            const QPointF from = m_animFromCenter;
            // Takes the shorter way round: from x 0.9 to 0.1 the step is +0.2, not -0.8. The
            // centre passes 1 on the way and setView() wraps it.
            const QPointF delta(MapProjection::wrappedDeltaX(from.x(), m_animToCenter.x()),
                                m_animToCenter.y() - from.y());
            setView(from + delta * t, z);
        }
    });

    m_kinetic->setInterval(16);
    connect(m_kinetic, &QTimer::timeout, this, &MapView::kineticStep);
    // Redraws while tiles fade in; stops itself once every tile is opaque.
    m_fade->setInterval(16);
    connect(m_fade, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_pointerClock.start();

    applyAppearance();
    layoutControls();
}

MapView::~MapView()
{
    m_delegate = nullptr;
}

QString MapView::tileServer() const
{
    return m_tiles->urlTemplate();
}

void MapView::setTileServer(const QString& urlTemplate)
{
    // The loader forgets its decoded tiles when the template changes. Darkened copies may stay
    // behind here, but tileImage() uses one only if its arrival time matches the loader's tile.
    m_tiles->setUrlTemplate(urlTemplate);
    update();
}

bool MapView::tilesEnabled() const
{
    return m_tiles->downloadsEnabled();
}

void MapView::setTilesEnabled(bool enabled)
{
    m_tiles->setDownloadsEnabled(enabled);
    // The repaint is what asks for tiles again. The loader has just forgotten its failures, so
    // those that failed in the other mode get another try.
    update();
}

QString MapView::attribution()
{
    return QStringLiteral("\u00a9 OpenStreetMap contributors");
}

// ---------------------------------------------------------------- region

MapCoordinate MapView::centerCoordinate() const
{
    return MapProjection::coordinate(m_center);
}

void MapView::setCenter(const MapCoordinate& center, double zoom, bool animated)
{
    const QPointF world = MapProjection::worldPoint(center);
    // Limited here and not only in setView(), because an animation towards a zoom beyond the range
    // would reach the limit early and stand still for the rest of its time.
    const double z =
        std::clamp(zoom, double(MapProjection::minZoom), double(MapProjection::maxZoom));
    // A running animation or glide would overwrite the new centre at its next step.
    stopMotion();
    if (animated)
        animateTo(world, z);
    else
        setView(world, z);
}

// Places a world point by its nearest copy, counted from the centre. With the centre at x 0.99 and
// a point at 0.01 the difference is +0.02, so at zoom 2 (1024 pixels) the point lies about 20
// pixels to the right of the middle, not most of a world to the left. There is no such wrapping
// for y.
QPointF MapView::viewPoint(const QPointF& world) const
{
    const double size = MapProjection::worldSize(m_zoom);
    const double dx = MapProjection::wrappedDeltaX(m_center.x(), world.x());
    return {width() / 2.0 + dx * size, height() / 2.0 + (world.y() - m_center.y()) * size};
}

QPointF MapView::pointForCoordinate(const MapCoordinate& coordinate) const
{
    return viewPoint(MapProjection::worldPoint(coordinate));
}

// The inverse of pointForCoordinate(). Beyond the sides of the world the longitude wraps; above or
// below it the latitude of the edge comes back.
MapCoordinate MapView::coordinateForPoint(const QPointF& point) const
{
    const double size = MapProjection::worldSize(m_zoom);
    return MapProjection::coordinate(m_center +
                                     (point - QPointF(width() / 2.0, height() / 2.0)) / size);
}

// The one place that changes m_center and m_zoom. The centre is wrapped before it is compared, so
// a call that leads back to the same view emits no signal and causes no repaint.
void MapView::setView(const QPointF& worldCenter, double zoom)
{
    const QPointF center = wrapWorld(worldCenter);
    const double z =
        std::clamp(zoom, double(MapProjection::minZoom), double(MapProjection::maxZoom));
    if (center == m_center && z == m_zoom)
        return;
    m_center = center;
    m_zoom = z;
    regionDidChange();
}

void MapView::regionDidChange()
{
    // The rectangles are in view pixels and go stale with any move. The clusters depend on the
    // whole zoom level and not on the centre, so they are kept.
    m_itemsValid = false;
    // The callout is a child widget, not part of the painting, so it has to be moved along with
    // the map.
    placeCallout();
    m_zoomInButton->setEnabled(m_zoom < MapProjection::maxZoom);
    m_zoomOutButton->setEnabled(m_zoom > MapProjection::minZoom);
    update();
    emit regionChanged();
}

// The delta is how far the picture moves, so the centre goes the other way: 256 pixels to the
// right at zoom 2, where the world is 1024 wide, moves the centre 0.25 to the west.
void MapView::panBy(const QPointF& delta)
{
    setView(m_center - delta / MapProjection::worldSize(m_zoom), m_zoom);
}

void MapView::zoomBy(double levels, const QPointF& around, bool animated)
{
    const double target =
        std::clamp(m_zoom + levels, double(MapProjection::minZoom), double(MapProjection::maxZoom));
    if (animated && !Animator::instant()) {
        stopMotion();
        animateZoomAround(target, around);
        return;
    }
    // Finds the world point under `around` and puts the centre where that point falls on the same
    // pixel at the new zoom. For a point 100 pixels right of the middle, going from zoom 2 to 3,
    // the centre moves by 100 / 1024 - 100 / 2048, about 0.049, to the east. This path does not
    // stop other motion, so callers do that first.
    const QPointF offset = around - QPointF(width() / 2.0, height() / 2.0);
    const QPointF world = m_center + offset / MapProjection::worldSize(m_zoom);
    setView(world - offset / MapProjection::worldSize(target), target);
}

void MapView::zoomIn()
{
    // Buttons and keys step to whole levels, where tiles are sharpest.
    const double target = std::floor(m_zoom + 1e-6) + 1;
    zoomBy(target - m_zoom, QPointF(width() / 2.0, height() / 2.0), true);
}

// The mirror of zoomIn(): from 3.4 the way out leads to 3 and the way in to 4. The small allowance
// makes 4.0000001 count as 4, so the button goes to 3 and not just to 4, which would look like no
// step at all.
void MapView::zoomOut()
{
    const double target = std::ceil(m_zoom - 1e-6) - 1;
    zoomBy(target - m_zoom, QPointF(width() / 2.0, height() / 2.0), true);
}

// Tiles fading in do not count as motion, as they leave the region unchanged.
bool MapView::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running || m_kinetic->isActive();
}

void MapView::animateTo(const QPointF& worldCenter, double zoom)
{
    // Stops the animation only. A glide has to be stopped by the caller, which setCenter(), tap()
    // and fitNow() do through stopMotion().
    m_animation->stop();
    if (Animator::instant()) {
        setView(worldCenter, zoom);
        return;
    }
    m_animAround = false;
    m_animFromCenter = m_center;
    m_animToCenter = worldCenter;
    m_animFromZoom = m_zoom;
    m_animToZoom = zoom;
    // Set each time, because animateZoomAround() leaves its shorter duration behind on the same
    // object.
    m_animation->setDuration(animationMs);
    m_animation->start();
}

void MapView::animateZoomAround(double zoom, const QPointF& around)
{
    m_animation->stop();
    m_animAround = true;
    m_animAroundOffset = around - QPointF(width() / 2.0, height() / 2.0);
    // The world point to hold is fixed now, at the starting zoom; the animation then solves for
    // the centre at each step.
    m_animAroundWorld = m_center + m_animAroundOffset / MapProjection::worldSize(m_zoom);
    m_animFromZoom = m_zoom;
    m_animToZoom = zoom;
    m_animation->setDuration(250);
    m_animation->start();
}

void MapView::stopMotion()
{
    m_animation->stop();
    m_kinetic->stop();
}

void MapView::startKinetic(const QPointF& velocity)
{
    // Velocity is in pixels per second. A release slower than the start speed leaves the map where
    // it was dropped.
    if (Animator::instant() || std::hypot(velocity.x(), velocity.y()) < kineticStartSpeed)
        return;
    m_kineticVelocity = velocity;
    m_kineticStartMs = clockMs();
    m_kineticStartCenter = m_center;
    m_kinetic->start();
}

QPointF MapView::kineticDistance(const QPointF& velocity, double seconds)
{
    const double speed = std::hypot(velocity.x(), velocity.y());
    // At or below the stop speed the logarithm further down would be zero or negative, and
    // std::clamp needs a lower bound that does not exceed the upper one.
    if (speed <= kineticStopSpeed)
        return {};
    // The speed falls as exp(-t / T) and the motion ends once it is below the stop speed;
    // the distance is the exact integral up to then.
    const double stopAt = kineticTimeConstant * std::log(speed / kineticStopSpeed);
    const double t = std::clamp(seconds, 0.0, stopAt);
    // Example: 1000 pixels per second runs for 0.325 × ln(50), about 1.27 seconds, and travels
    // 1000 × 0.325 × (1 - 20 / 1000) = 318.5 pixels.
    return velocity * kineticTimeConstant * (1 - std::exp(-t / kineticTimeConstant));
}

void MapView::kineticStep()
{
    // The place follows from the time since the release alone, so the path is the same
    // whatever the timer's steps were.
    const double seconds = std::max<qint64>(0, clockMs() - m_kineticStartMs) / 1000.0;
    const QPointF travelled = kineticDistance(m_kineticVelocity, seconds);
    setView(m_kineticStartCenter - travelled / MapProjection::worldSize(m_zoom), m_zoom);
    // A huge time gives the full distance. Once the stopping time has passed, both calls clamp to
    // the same moment and give the same value, so the comparison does come true.
    if (travelled == kineticDistance(m_kineticVelocity, 1e9))
        m_kinetic->stop();
}

// ---------------------------------------------------------------- annotations

void MapView::addAnnotations(const AnnotationList& annotations)
{
    AnnotationList added;
    added.reserve(annotations.size());
    for (const auto& annotation : annotations) {
        // The index is filled inside the loop, so an annotation listed twice in one call is added
        // only once, like one already on the map. Null entries are passed over.
        if (!annotation || m_indexOf.contains(annotation.get()))
            continue;
        m_indexOf.insert(annotation.get(), int(m_annotations.size()));
        m_annotations.append(annotation);
        added.append(annotation);
    }
    if (added.isEmpty())
        return;
    m_clustersValid = false;
    m_itemsValid = false;
    update();
    // Told last, when the list, the index and the flags agree again, so the delegate may call back
    // into the map. It gets only the annotations that were really added.
    if (m_delegate)
        m_delegate->mapViewDidAddAnnotations(this, added);
}

void MapView::removeAnnotations(const AnnotationList& annotations)
{
    if (annotations.isEmpty() || m_annotations.isEmpty())
        return;
    // Holds only those that are on the map, so its size can be compared with the list's to tell
    // whether everything goes.
    QSet<const MapAnnotation*> gone;
    gone.reserve(annotations.size());
    for (const auto& annotation : annotations) {
        if (annotation && m_indexOf.contains(annotation.get()))
            gone.insert(annotation.get());
    }
    if (gone.isEmpty())
        return;
    // Before the removal, since paintPins() looks up the selected annotation's index and a missing
    // one would come out as 0, the picture of another pin.
    if (m_selected && gone.contains(m_selected.get()))
        deselectAnnotation();
    if (gone.size() == m_annotations.size()) {
        m_annotations.clear();
        m_indexOf.clear();
        m_pinImages.clear();
    } else {
        AnnotationList kept;
        kept.reserve(m_annotations.size() - gone.size());
        for (const auto& annotation : std::as_const(m_annotations)) {
            // Pictures are cached by the annotation's address. One left behind could turn up on a
            // new annotation that is given the same address.
            if (gone.contains(annotation.get()))
                m_pinImages.remove(annotation.get());
            else
                kept.append(annotation);
        }
        m_annotations = std::move(kept);
        // Every annotation behind a removed one has moved up, so the index is rebuilt from the new
        // list.
        m_indexOf.clear();
        for (int i = 0; i < m_annotations.size(); ++i)
            m_indexOf.insert(m_annotations[i].get(), i);
    }
    m_clustersValid = false;
    m_itemsValid = false;
    update();
}

void MapView::showAnnotations(const AnnotationList& annotations, bool animated)
{
    // An empty list changes nothing; even a fit that is still waiting stays.
    if (annotations.isEmpty())
        return;
    // The newest call wins over a fit still waiting for the map to appear.
    m_hasPendingFit = false;
    m_pendingFit.clear();
    if (isVisible())
        settleGeometry();
    if (!isVisible() || width() <= 0 || height() <= 0) {
        // Fitted once the map has its size on screen.
        m_pendingFit = annotations;
        m_hasPendingFit = true;
        return;
    }
    fitNow(annotations, animated);
}

void MapView::settleGeometry()
{
    // A screen that just made its map may not have laid it out yet: lay out the window
    // from the top down first, so the fit is for the size the map will have.
    QList<QLayout*> layouts;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        // Prepending while walking up puts the outermost layout first, so each one is activated
        // after the one that gives it its size.
        if (w->layout())
            layouts.prepend(w->layout());
    }
    for (QLayout* layout : std::as_const(layouts))
        layout->activate();
}

void MapView::fitNow(const AnnotationList& annotations, bool animated)
{
    std::vector<QPointF> points;
    points.reserve(size_t(annotations.size()));
    for (const auto& annotation : annotations) {
        if (annotation)
            points.push_back(MapProjection::worldPoint(annotation->coordinate()));
    }
    if (points.empty())
        return;
    const auto bounds = [](const std::vector<QPointF>& list) {
        // The starting values lie outside everything that can occur, including x values moved up
        // to 1.5 below, so the first point replaces them all.
        double x0 = 2, x1 = -1, y0 = 2, y1 = -1;
        for (const QPointF& p : list) {
            x0 = std::min(x0, p.x());
            x1 = std::max(x1, p.x());
            y0 = std::min(y0, p.y());
            y1 = std::max(y1, p.y());
        }
        return QRectF(QPointF(x0, y0), QPointF(x1, y1));
    };
    QRectF rect = bounds(points);
    if (rect.width() > 0.5) {
        // Places on both sides of the antimeridian: the span across it may be shorter.
        std::vector<QPointF> shifted = points;
        // Adding 1 to the western half lays both sides of the antimeridian next to each other:
        // 0.98 and 0.03 are 0.95 apart, but 0.98 and 1.03 only 0.05. The centre can then lie
        // beyond 1, which setView() wraps.
        for (QPointF& p : shifted) {
            if (p.x() < 0.5)
                p.rx() += 1;
        }
        const QRectF across = bounds(shifted);
        if (across.width() < rect.width())
            rect = across;
    }
    const QSizeF pin = pinSize();
    double zoom = streetZoom;
    // One place has no extent to fit, so it is shown at street zoom. Several places use the zoom
    // that fits them, but no closer than that. The pin's size is taken off the room because pins
    // reach beyond their places.
    if (points.size() > 1) {
        const QSizeF room(width() - pin.width(), height() - pin.height());
        zoom = std::min(streetZoom, MapProjection::zoomToFit(rect, room, fitMargin));
    }
    // The pins stand above their places: centre what they cover, not the places alone.
    const double size = MapProjection::worldSize(zoom);
    // With the anchor at the bottom and pins 42 high the lift is (1 - 2) × 42 / 2 = -21 pixels:
    // the centre moves 21 pixels north, and the pins' bodies come to the middle.
    const double lift = (1 - 2 * m_pinAnchor.y()) * pin.height() / 2.0;
    const QPointF center(rect.center().x(), rect.center().y() + lift / size);
    stopMotion();
    if (animated)
        animateTo(center, zoom);
    else
        setView(center, zoom);
}

void MapView::setPinSize(const QSizeF& size)
{
    // The size decides which pins overlap and so how they cluster. The layouts hold cluster
    // indexes and have to go with the old clusters.
    m_clusterer.setPinSize(size);
    m_layouts.clear();
    m_itemsValid = false;
    update();
}

void MapView::setPinAnchor(const QPointF& anchor)
{
    // Only the rectangles depend on the anchor; clusters and layouts stay.
    m_pinAnchor = anchor;
    m_itemsValid = false;
    update();
}

// Clusters change at whole levels, while the pins' places follow the fractional zoom. The small
// allowance keeps a zoom that rounding left just under 13 from using the clusters of level 12.
int MapView::clusterLevel() const
{
    return std::clamp(int(std::floor(m_zoom + 1e-9)), MapProjection::minZoom,
                      MapProjection::maxZoom);
}

// With the default anchor and a size of 42 × 42, a place at (100, 200) gives a rectangle with its
// top left corner at (79, 158).
QRectF MapView::pinRectAt(const QPointF& anchorPoint) const
{
    const QSizeF size = pinSize();
    return {anchorPoint.x() - m_pinAnchor.x() * size.width(),
            anchorPoint.y() - m_pinAnchor.y() * size.height(), size.width(), size.height()};
}

// Brings clusters and pin rectangles up to date, each only when marked stale. An Item's cluster
// number refers to the clusters of clusterLevel(), so callers fetch that same level right after
// this call. The returned list is overwritten by the next rebuild.
const std::vector<MapView::Item>& MapView::items()
{
    if (!m_clustersValid) {
        std::vector<QPointF> points;
        points.reserve(size_t(m_annotations.size()));
        // One point for each annotation and in the same order, which is why cluster members can be
        // used as indexes into m_annotations.
        for (const auto& annotation : std::as_const(m_annotations))
            points.push_back(MapProjection::worldPoint(annotation->coordinate()));
        m_clusterer.setPoints(std::move(points));
        m_clustersValid = true;
        m_itemsValid = false;
        m_layouts.clear();
    }
    if (m_itemsValid)
        return m_items;
    m_itemsValid = true;
    m_items.clear();
    const int level = clusterLevel();
    const auto& clusters = m_clusterer.clusters(level);
    const double size = MapProjection::worldSize(m_zoom);
    // A pixel of slack on each side, since pins are painted at rounded positions.
    const QRectF visible = QRectF(rect()).adjusted(-1, -1, 1, 1);
    const QSizeF pin = pinSize();
    // How far from the centre (in world fractions) a pin can stand and still show.
    const double reachX = (width() / 2.0 + pin.width() + 2) / size;
    if (2 * reachX < 1) {
        // The world is wider than the view: only the pins in reach, found by their
        // longitude in the level's layout, on the one or two sides of the date line in view.
        const LevelLayout& layout = levelLayout(level);
        // The window around the centre may stick out of [0, 1], so it is also tried one world to
        // either side. With the centre at 0.02 and a reach of 0.05, k = 0 searches -0.03 to 0.07,
        // k = 1 searches 0.97 to 1.07 for the pins across the date line, and k = -1 is skipped.
        // The window is narrower than the world, so no pin is found twice.
        for (int k = -1; k <= 1; ++k) {
            const double from = m_center.x() - reachX + k, to = m_center.x() + reachX + k;
            if (to < 0 || from >= 1)
                continue;
            auto it = std::lower_bound(layout.x.begin(), layout.x.end(), from);
            const auto end = std::upper_bound(it, layout.x.end(), to);
            for (; it != end; ++it) {
                // The two arrays of the layout run in parallel: the position of an x value is also
                // the position of its cluster number.
                const int c = layout.cluster[size_t(it - layout.x.begin())];
                const QRectF pinRect = pinRectAt(viewPoint(clusters[size_t(c)].world));
                if (pinRect.intersects(visible))
                    m_items.push_back(Item{pinRect, c});
            }
        }
        // Drawn in the clusters' order, as when every pin is looked at.
        std::sort(m_items.begin(), m_items.end(),
                  [](const Item& a, const Item& b) { return a.cluster < b.cluster; });
        return m_items;
    }
    // Copies of the world side by side when it is narrower than the view.
    const int copies = size < width() + pin.width() ? int(width() / size) + 1 : 0;
    // Here one cluster can give several items. In a view 800 pixels wide at zoom 0 the world is
    // 256 pixels wide, copies is 3 + 1 = 4, and k runs from -4 to 4; the test against the visible
    // area drops those that fall outside.
    for (size_t c = 0; c < clusters.size(); ++c) {
        const QPointF base = viewPoint(clusters[c].world);
        for (int k = -copies; k <= copies; ++k) {
            const QRectF pinRect = pinRectAt(base + QPointF(k * size, 0));
            if (pinRect.intersects(visible))
                m_items.push_back(Item{pinRect, int(c)});
        }
    }
    return m_items;
}

// Sorts a level's clusters by x the first time the level is needed, so that items() can find those
// in reach by binary search. The resize may move the layouts, so a reference from here should not
// be held over a call for a higher level.
const MapView::LevelLayout& MapView::levelLayout(int level)
{
    if (m_layouts.size() <= size_t(level))
        m_layouts.resize(size_t(level) + 1);
    LevelLayout& layout = m_layouts[size_t(level)];
    if (layout.built)
        return layout;
    const auto& clusters = m_clusterer.clusters(level);
    std::vector<int> order(clusters.size());
    for (size_t c = 0; c < clusters.size(); ++c)
        order[c] = int(c);
    // Sorts the numbers and leaves the clusters alone, because items and callers refer to clusters
    // by their original position.
    std::sort(order.begin(), order.end(), [&clusters](int a, int b) {
        return clusters[size_t(a)].world.x() < clusters[size_t(b)].world.x();
    });
    layout.x.reserve(order.size());
    for (int c : order)
        layout.x.push_back(clusters[size_t(c)].world.x());
    layout.cluster = std::move(order);
    layout.built = true;
    return layout;
}

QList<MapView::Pin> MapView::visiblePins()
{
    QList<Pin> pins;
    // Must come before the clusters are fetched, as it is what hands changed points to the
    // clusterer.
    const auto& list = items();
    const auto& clusters = m_clusterer.clusters(clusterLevel());
    for (const Item& item : list) {
        Pin pin{item.rect, {}};
        for (int member : clusters[size_t(item.cluster)].members)
            pin.annotations.append(m_annotations[member]);
        pins.append(pin);
    }
    return pins;
}

MapView::Pin MapView::pinAt(const QPointF& point)
{
    // The selected pin is painted last and on top, even when it belongs to a cluster, so it is
    // also tried first.
    if (m_selected) {
        const QRectF rect = pinRectAt(pointForCoordinate(m_selected->coordinate()));
        if (rect.contains(point))
            return {rect, {m_selected}};
    }
    const auto& list = items();
    const auto& clusters = m_clusterer.clusters(clusterLevel());
    // Later items are painted over earlier ones; going backwards finds the pin that is seen on
    // top.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (!it->rect.contains(point))
            continue;
        Pin pin{it->rect, {}};
        for (int member : clusters[size_t(it->cluster)].members)
            pin.annotations.append(m_annotations[member]);
        return pin;
    }
    return {};
}

// ---------------------------------------------------------------- selection

void MapView::tap(const QPointF& point)
{
    const Pin pin = pinAt(point);
    if (pin.annotations.isEmpty()) {
        deselectAnnotation();
        return;
    }
    if (pin.annotations.size() == 1) {
        selectAnnotation(pin.annotations.first());
        return;
    }
    // A cluster: zoom in until its pins part, centred on them.
    deselectAnnotation();
    std::vector<int> members;
    members.reserve(size_t(pin.annotations.size()));
    double x0 = 2, x1 = -1, y0 = 2, y1 = -1;
    for (const auto& annotation : pin.annotations) {
        // Turned back into indexes into m_annotations, the numbering the clusterer was given.
        members.push_back(m_indexOf.value(annotation.get()));
        const QPointF world = MapProjection::worldPoint(annotation->coordinate());
        x0 = std::min(x0, world.x());
        x1 = std::max(x1, world.x());
        y0 = std::min(y0, world.y());
        y1 = std::max(y1, world.y());
    }
    const int level = m_clusterer.levelSeparating(members, clusterLevel());
    stopMotion();
    // The larger value keeps a tap from zooming out: if the level found is 12 and the map stands
    // at 12.6, only the centre moves.
    animateTo(QPointF((x0 + x1) / 2, (y0 + y1) / 2), std::max(double(level), m_zoom));
}

void MapView::selectAnnotation(const std::shared_ptr<MapAnnotation>& annotation)
{
    // Null, or an annotation that is not on this map, clears the selection. So m_selected always
    // has an entry in m_indexOf, which paintPins() relies on.
    if (!annotation || !m_indexOf.contains(annotation.get())) {
        deselectAnnotation();
        return;
    }
    // With the callout open there is nothing to do. Without one the code goes on, so the delegate
    // is asked again.
    if (annotation == m_selected && m_callout)
        return;
    // Closes only the callout instead of deselecting, so moving from one pin to another emits
    // selectionChanged() once.
    closeCallout();
    m_selected = annotation;
    if (m_delegate) {
        QWidget* callout = m_delegate->mapViewCalloutView(this, *annotation);
        if (callout) {
            // The map becomes the parent and so the owner. Setting a parent hides the widget,
            // which is why show() is called further down.
            callout->setParent(this);
            // The delegate may supply any widget; only a MapCalloutView is filled in here. This
            // comes before the sizing because the content decides the size.
            if (auto* configurable = dynamic_cast<MapCalloutView*>(callout))
                configurable->configure(annotation->viewModel());
            callout->adjustSize();
            // Wrapped labels: the height the callout needs at the width it took.
            if (callout->hasHeightForWidth())
                callout->resize(callout->width(), callout->heightForWidth(callout->width()));
            m_callout = callout;
            callout->show();
            // The new child would lie over the attribution, which has to stay readable.
            m_attribution->raise();
        }
    }
    placeCallout();
    update();
    emit selectionChanged();
}

void MapView::deselectAnnotation()
{
    if (!m_selected && !m_callout)
        return;
    m_selected.reset();
    closeCallout();
    update();
    emit selectionChanged();
}

void MapView::closeCallout()
{
    if (m_callout) {
        m_callout->hide();
        // Deleted later, not at once, because the call may come from a signal of the callout
        // itself. It is hidden right away.
        m_callout->deleteLater();
        m_callout = nullptr;
    }
}

void MapView::placeCallout()
{
    if (!m_callout || !m_selected)
        return;
    const QPointF anchor = pointForCoordinate(m_selected->coordinate());
    const QRectF pin = pinRectAt(anchor);
    const QSize size = m_callout->size();
    const qreal gap = 6;
    qreal x = anchor.x() - size.width() / 2.0;
    // Keeps 8 pixels free at both sides: with a view 320 wide and a callout 200 wide, x stays
    // between 8 and 112. The inner maximum keeps the bounds in order when the callout is wider
    // than the view, which then starts at 8.
    x = std::clamp(x, qreal(8), std::max(qreal(8), width() - size.width() - 8.0));
    qreal y = pin.top() - gap - size.height();
    // Too little room above the pin, so it goes below. With the pin's top at 60 and a callout 50
    // high, y would be 60 - 6 - 50 = 4.
    if (y < 8)
        y = pin.bottom() + gap;
    m_callout->move(QPoint(int(std::lround(x)), int(std::lround(y))));
    // Hidden while its place is outside the view but not closed, so it comes back when the map is
    // moved back.
    m_callout->setVisible(rect().contains(anchor.toPoint()));
}

QUrl MapView::geoURL(const MapCoordinate& coordinate)
{
    // QString::number() writes a decimal point in any locale, as the address needs. Six decimals
    // are about 0.1 metres on the ground.
    return QUrl(QStringLiteral("geo:%1,%2")
                    .arg(QString::number(coordinate.latitude, 'f', 6),
                         QString::number(coordinate.longitude, 'f', 6)));
}

// ---------------------------------------------------------------- painting

void MapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The order matters: the ground covers the whole widget, tiles lie on it with gaps where none
    // has arrived, and pins come on top.
    paintGround(painter);
    paintTiles(painter);
    paintPins(painter);
}

void MapView::paintGround(QPainter& painter)
{
    const bool dark = Appearance::isDark(this);
    painter.fillRect(rect(), dark ? QColor(28, 28, 30) : QColor(238, 240, 242));
    const double size = MapProjection::worldSize(m_zoom);
    // Outside the world (north of 85° N, south of 85° S) stays plain.
    const qreal top = height() / 2.0 - m_center.y() * size;
    const qreal bottom = top + size;
    painter.setPen(QPen(dark ? QColor(58, 58, 62) : QColor(210, 214, 220), 1));
    const double step = graticuleStep(m_zoom, 96);
    // The edges may run past ±180° and are left unwrapped, so one loop crosses the date line: with
    // the centre at 175° and 20° in view it goes from 165 to 185.
    const double westLon =
        MapProjection::coordinate(m_center).longitude - (width() / 2.0) / size * 360.0;
    const double eastLon = westLon + width() / size * 360.0;
    const qreal y0 = std::max<qreal>(0, top), y1 = std::min<qreal>(height(), bottom);
    // Starts at the first multiple of the step inside the view: from -7.3 with a step of 5, at -5.
    // The half pixel added below puts the thin line on the middle of a pixel, where it stays
    // sharp.
    for (double lon = std::ceil(westLon / step) * step; lon <= eastLon; lon += step) {
        const qreal x = width() / 2.0 + (lon - (westLon + eastLon) / 2) / 360.0 * size;
        painter.drawLine(QPointF(std::round(x) + 0.5, y0), QPointF(std::round(x) + 0.5, y1));
    }
    // Limited to the part of the world in view. Parallels are not evenly spaced in this
    // projection, so each one is projected by itself, unlike the meridians above.
    const double northLat = coordinateForPoint(QPointF(0, std::max<qreal>(0, top))).latitude;
    const double southLat =
        coordinateForPoint(QPointF(0, std::min<qreal>(height(), bottom))).latitude;
    const qreal x0 = 0, x1 = width();
    for (double lat = std::ceil(southLat / step) * step; lat <= northLat; lat += step) {
        const qreal y = pointForCoordinate({lat, 0}).y();
        painter.drawLine(QPointF(x0, std::round(y) + 0.5), QPointF(x1, std::round(y) + 0.5));
    }
}

void MapView::paintTiles(QPainter& painter)
{
    if (m_tiles->urlTemplate().isEmpty())
        return;
    // The nearest whole level, so tiles are drawn at 0.71 to 1.41 times their size, about 181 to
    // 362 pixels. At zoom 12.4 tiles of level 12 are enlarged 1.32 times.
    const int level =
        std::clamp(int(std::lround(m_zoom)), MapProjection::minZoom, MapProjection::maxZoom);
    const int count = 1 << level;
    const double scale = std::exp2(m_zoom - level);
    const double tile = MapProjection::tileSize * scale;
    // From here to the tile ranges, positions are in pixels of the whole level; dividing by the
    // scale turns view pixels into them.
    const double centerX = m_center.x() * count * MapProjection::tileSize;
    const double centerY = m_center.y() * count * MapProjection::tileSize;
    const double left = centerX - width() / 2.0 / scale, right = centerX + width() / 2.0 / scale;
    const double top = centerY - height() / 2.0 / scale, bottom = centerY + height() / 2.0 / scale;
    // Columns may lie outside the world and are wrapped when the key is made: at level 2, column
    // -1 shows tile 3. Rows do not wrap, so they are cut off at the edges instead.
    const int tx0 = int(std::floor(left / MapProjection::tileSize));
    const int tx1 = int(std::floor(right / MapProjection::tileSize));
    const int ty0 = std::max(0, int(std::floor(top / MapProjection::tileSize)));
    const int ty1 = std::min(count - 1, int(std::floor(bottom / MapProjection::tileSize)));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scale != 1.0);

    struct Wanted
    {
        MapTileKey key;
        double distance;
    };
    QList<Wanted> wanted;
    const qint64 now = MapTileLoader::now();
    bool fading = false;
    for (int ty = ty0; ty <= ty1; ++ty) {
        for (int tx = tx0; tx <= tx1; ++tx) {
            const double x = (tx * MapProjection::tileSize - centerX) * scale + width() / 2.0;
            const double y = (ty * MapProjection::tileSize - centerY) * scale + height() / 2.0;
            // Whole-pixel edges, so neighbouring tiles meet without seams.
            const QRectF target(QPointF(std::round(x), std::round(y)),
                                QPointF(std::round(x + tile), std::round(y + tile)));
            const MapTileKey key{level, MapProjection::wrapTileX(tx, level), ty};
            qint64 arrived = 0;
            const QImage image = tileImage(key, &arrived);
            if (!image.isNull()) {
                const qint64 age = now - arrived;
                const bool fresh = !Animator::instant() && age < fadeMs;
                if (fresh) {
                    fading = true;
                    // A tile that came 100 ms ago is drawn at 100 / 250 = 0.4. The opacity has to
                    // be set back afterwards, because the same painter goes on to the other tiles
                    // and the pins.
                    painter.setOpacity(double(age) / fadeMs);
                }
                painter.drawImage(target, image);
                painter.setOpacity(1);
                if (!fresh)
                    continue;
            } else {
                const double dx = x + tile / 2 - width() / 2.0, dy = y + tile / 2 - height() / 2.0;
                // The square of the distance from the middle of the view is enough for sorting.
                wanted.append({key, dx * dx + dy * dy});
            }
            // Meanwhile, a coarser tile already in memory, enlarged.
            for (int up = 1; up <= 4 && level - up >= 0 && image.isNull(); ++up) {
                // Each step up halves the column and row, and the bits shifted out say which part
                // of the coarser tile is needed. For column 13 two levels up the tile is 3, the
                // part number 1, and the source begins at 1 × 64 pixels. The search starts with
                // the nearest level, so the sharpest picture in memory is used.
                const MapTileKey parent{level - up, key.x >> up, key.y >> up};
                const QImage coarse = tileImage(parent);
                if (coarse.isNull())
                    continue;
                const int part = MapProjection::tileSize >> up;
                const QRectF source((key.x & ((1 << up) - 1)) * part,
                                    (key.y & ((1 << up) - 1)) * part, part, part);
                painter.drawImage(target, coarse, source);
                break;
            }
        }
    }
    if (!fading)
        m_fade->stop();
    // The loader takes keys from the front, so the middle of the view fills first.
    std::sort(wanted.begin(), wanted.end(),
              [](const Wanted& a, const Wanted& b) { return a.distance < b.distance; });
    QList<MapTileKey> keys;
    keys.reserve(wanted.size());
    for (const Wanted& w : std::as_const(wanted))
        keys.append(w.key);
    // Called even with an empty list: it replaces what was waiting, so tiles that have left the
    // view are no longer queued.
    m_tiles->request(keys);
}

QImage MapView::tileImage(const MapTileKey& key, qint64* arrived)
{
    qint64 when = 0;
    const QImage image = m_tiles->tile(key, &when);
    if (arrived)
        *arrived = when;
    if (image.isNull() || !Appearance::isDark(this))
        return image;
    // Darkened once per tile and kept until a newer copy of the tile arrives.
    if (const DarkTile* dark = m_darkTiles.object(key); dark && dark->arrived == when)
        return dark->image;
    QImage darkened = darkenedTile(image);
    // The cost is in bytes, and a 256-pixel tile takes 262,144, so the cache holds 128 of them.
    // The cache owns the copy and may delete it at once if it is too large, so the local picture
    // is what gets returned.
    m_darkTiles.insert(key, new DarkTile{darkened, when},
                       std::max<int>(1, int(darkened.sizeInBytes())));
    return darkened;
}

QImage MapView::pinImage(int index)
{
    const qreal scale = devicePixelRatioF();
    // The window has moved to a screen with another pixel ratio; pictures made for the old one
    // would look blurred or be scaled at each draw.
    if (scale != m_imageScale) {
        m_pinImages.clear();
        m_badges.clear();
        m_imageScale = scale;
    }
    const MapAnnotation* annotation = m_annotations[index].get();
    if (QImage* cached = m_pinImages.object(annotation))
        return *cached;
    QImage image;
    if (m_delegate)
        image = m_delegate->mapViewPinImage(this, *annotation, scale);
    // Premultiplied pixels are drawn without a conversion each time.
    if (!image.isNull() && image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    const int cost = std::max<int>(1, int(image.sizeInBytes()));
    // An empty picture is stored too, at a cost of 1, so the delegate is not asked for the same
    // pin again at every repaint.
    m_pinImages.insert(annotation, new QImage(image), cost);
    return image;
}

// Badges are cached by count alone, so whatever else shapes them has to clear the cache. For the
// pixel ratio pinImage() does that, and paintPins() calls it before this.
QImage MapView::badgeImage(int count)
{
    const auto found = m_badges.constFind(count);
    if (found != m_badges.cend())
        return *found;
    const qreal scale = devicePixelRatioF();
    QFont font = this->font();
    font.setPixelSize(12);
    font.setBold(true);
    const QString text = QLocale().toString(count);
    const QFontMetricsF metrics(font);
    const qreal height = 20;
    // At least as wide as high, so a number up to 8 pixels wide sits in a circle and a longer one
    // in a pill.
    const qreal width = std::max(height, metrics.horizontalAdvance(text) + 12);
    // Sized in device pixels; with the ratio set on the image, the drawing below stays in logical
    // units. At a ratio of 1.5 the height of 20 becomes 30.
    QImage image(QSize(int(std::ceil(width * scale)), int(std::ceil(height * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(AppColors::pink());
    painter.drawRoundedRect(QRectF(0.75, 0.75, width - 1.5, height - 1.5), height / 2 - 0.75,
                            height / 2 - 0.75);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, width, height), Qt::AlignCenter, text);
    painter.end();
    // Emptied before the insert, which bounds the cache when clusters of many different sizes come
    // and go.
    if (m_badges.size() > 512)
        m_badges.clear();
    m_badges.insert(count, image);
    return image;
}

void MapView::paintDefaultPin(QPainter& painter, const QRectF& rect) const
{
    // In a 42 × 42 rectangle the circle is 25.2 across and ends about 5 above the bottom edge.
    const qreal d = std::min(rect.width(), rect.height()) * 0.6;
    const QRectF circle(rect.center().x() - d / 2, rect.bottom() - d - d * 0.2, d, d);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(AppColors::accentBlue());
    painter.drawEllipse(circle);
}

void MapView::paintPins(QPainter& painter)
{
    const auto& list = items();
    // The selected pin is drawn even when the list is empty.
    if (list.empty() && !m_selected)
        return;
    const auto& clusters = m_clusterer.clusters(clusterLevel());
    const auto drawPin = [&](int index, const QRectF& rect) {
        const QImage image = pinImage(index);
        if (image.isNull()) {
            paintDefaultPin(painter, rect);
        } else if (image.deviceIndependentSize() == rect.size()) {
            // Whole pixels: a plain copy, much faster than a transformed draw.
            painter.drawImage(QPoint(int(std::lround(rect.x())), int(std::lround(rect.y()))),
                              image);
        } else {
            painter.drawImage(rect, image);
        }
    };
    for (const Item& item : list) {
        const auto& cluster = clusters[size_t(item.cluster)];
        // The first member's picture stands for the whole cluster.
        drawPin(cluster.members.front(), item.rect);
        if (cluster.members.size() > 1) {
            const QImage badge = badgeImage(int(cluster.members.size()));
            const QSizeF size = badge.deviceIndependentSize();
            painter.drawImage(QPoint(int(std::lround(item.rect.right() - size.width() * 0.6)),
                                     int(std::lround(item.rect.top() - 4))),
                              badge);
        }
    }
    if (m_selected) {
        // The selected pin stands on top, alone, even inside a cluster.
        drawPin(m_indexOf.value(m_selected.get()),
                pinRectAt(pointForCoordinate(m_selected->coordinate())));
    }
    if (m_callout && m_callout->isVisible()) {
        // A soft shadow under the callout.
        const QRectF box = QRectF(m_callout->geometry());
        painter.setPen(Qt::NoPen);
        // Four faint boxes, each a pixel larger than the last and moved 2 pixels down, lie over
        // each other, so the shadow is darkest near the callout and fades outwards.
        for (int i = 1; i <= 4; ++i) {
            painter.setBrush(QColor(0, 0, 0, Appearance::isDark(this) ? 30 : 14));
            painter.drawRoundedRect(box.adjusted(-i, -i + 2, i, i + 2), 8 + i, 8 + i);
        }
    }
}

// ---------------------------------------------------------------- controls

void MapView::layoutControls()
{
    // Measured again on each call, since a new style sheet changes the label's size. The buttons
    // stand above the label: in a view 400 high with a label of 18, the lower one is at 336 and
    // the upper at 299, which leaves a gap of one pixel.
    m_attribution->adjustSize();
    const QSize label = m_attribution->size();
    m_attribution->move(width() - label.width(), height() - label.height());
    const int x = width() - controlSize - controlInset;
    const int bottom = height() - label.height() - controlInset;
    m_zoomOutButton->move(x, bottom - controlSize);
    m_zoomInButton->move(x, bottom - 2 * controlSize - 1);
    m_attribution->raise();
}

void MapView::applyAppearance()
{
    const bool dark = Appearance::isDark(this);
    const QString button =
        dark ? QStringLiteral("QToolButton{background:rgba(44,44,46,235);color:#FFFFFF;"
                              "border:1px solid rgba(255,255,255,40);font-size:20px;}"
                              "QToolButton:pressed{background:rgba(72,72,74,235);}"
                              "QToolButton:disabled{color:rgba(255,255,255,80);}")
             : QStringLiteral("QToolButton{background:rgba(255,255,255,235);color:#2994FF;"
                              "border:1px solid rgba(0,0,0,40);font-size:20px;}"
                              "QToolButton:pressed{background:rgba(229,229,234,235);}"
                              "QToolButton:disabled{color:rgba(60,60,67,80);}");
    m_zoomInButton->setStyleSheet(button + QStringLiteral("QToolButton{border-top-left-radius:8px;"
                                                          "border-top-right-radius:8px;}"));
    m_zoomOutButton->setStyleSheet(button +
                                   QStringLiteral("QToolButton{border-bottom-left-radius:8px;"
                                                  "border-bottom-right-radius:8px;}"));
    m_attribution->setStyleSheet(
        dark ? QStringLiteral("QLabel{background:rgba(0,0,0,170);color:#E5E5EA;"
                              "font-size:11px;padding:1px 5px;}")
             : QStringLiteral("QLabel{background:rgba(255,255,255,200);color:#333333;"
                              "font-size:11px;padding:1px 5px;}"));
    layoutControls();
}

void MapView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The rectangles are counted from the middle of the view, which moves with its size. The
    // centre stays, so the same place remains in the middle.
    m_itemsValid = false;
    layoutControls();
    placeCallout();
}

void MapView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_hasPendingFit)
        return;
    // Layouts give the map its size after it is shown: fit once they have run.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Checked again because the map may have been hidden, or a newer call may have dealt
            // with the fit, since the event was posted. If it is hidden, the fit stays for the
            // next time it is shown.
            if (m_hasPendingFit && isVisible()) {
                m_hasPendingFit = false;
                fitNow(std::exchange(m_pendingFit, {}), true);
            }
        },
        Qt::QueuedConnection);
}

void MapView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        m_badges.clear();
        m_darkTiles.clear();
        update();
        if (event->type() == QEvent::PaletteChange)
            applyAppearance();
    }
}

// ---------------------------------------------------------------- input

void MapView::pressAt(const QPointF& point)
{
    // Mouse and touch both start here. Pressing a map that is still gliding catches it.
    stopMotion();
    m_pressed = true;
    m_dragging = false;
    m_pressPoint = m_lastPoint = point;
    m_samples = {{point, clockMs()}};
}

void MapView::moveTo(const QPointF& point)
{
    if (!m_pressed)
        return;
    // m_lastPoint is still the press point when the drag begins, so the first pan makes up the
    // whole way: after moves to 5 and then 12 pixels the map jumps by 12, and the place that was
    // grabbed is under the pointer again.
    if (!m_dragging && QLineF(point, m_pressPoint).length() > tapSlop)
        m_dragging = true;
    if (m_dragging) {
        panBy(point - m_lastPoint);
        m_lastPoint = point;
        const qint64 now = clockMs();
        m_samples.append({point, now});
        // Keeps about the last 100 ms, so the speed at release reflects the end of the drag and
        // not all of it. Two samples always stay, the fewest that give a speed.
        while (m_samples.size() > 2 && now - m_samples.first().ms > 100)
            m_samples.removeFirst();
    }
}

void MapView::releaseAt(const QPointF& point)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    if (!m_dragging) {
        tap(point);
        return;
    }
    m_dragging = false;
    const qint64 now = clockMs();
    // A pointer held still for 60 ms or more before the release means no glide. Otherwise the
    // speed is the way over the time between the samples: 50 pixels in 100 ms make 500 pixels per
    // second. The minimum of 1 ms avoids a division by zero.
    if (m_samples.size() >= 2 && now - m_samples.last().ms < 60) {
        const Sample& first = m_samples.first();
        const double seconds = std::max<qint64>(1, m_samples.last().ms - first.ms) / 1000.0;
        startKinetic((m_samples.last().point - first.point) / seconds);
    }
}

void MapView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    pressAt(event->position());
}

void MapView::mouseMoveEvent(QMouseEvent* event)
{
    // Asked before moveTo() can start a drag, so the closed hand appears with the next move and a
    // plain click does not show it.
    if (m_pressed && m_dragging)
        setCursor(Qt::ClosedHandCursor);
    moveTo(event->position());
}

void MapView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    unsetCursor();
    releaseAt(event->position());
}

void MapView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Qt sends this instead of a second press. Clearing the flag makes the release that follows do
    // nothing, so it is not taken for another tap.
    m_pressed = false;
    zoomBy(1, event->position(), true);
}

void MapView::wheelEvent(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    // A purely sideways scroll is left to the parent widget.
    if (angle.y() == 0) {
        event->ignore();
        return;
    }
    stopMotion();
    // Half a level a notch; touchpads send finer steps.
    zoomBy(angle.y() / 240.0, event->position(), false);
    event->accept();
}

void MapView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        // The picture moves right, so the view goes west. The other arrows work the same way.
        panBy({keyPanStep, 0});
        break;
    case Qt::Key_Right:
        panBy({-keyPanStep, 0});
        break;
    case Qt::Key_Up:
        panBy({0, keyPanStep});
        break;
    case Qt::Key_Down:
        panBy({0, -keyPanStep});
        break;
    case Qt::Key_Plus:
    // On many keyboards + shares its key with =, so zooming in works without Shift; _ does the
    // same for zooming out.
    case Qt::Key_Equal:
        zoomIn();
        break;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        zoomOut();
        break;
    case Qt::Key_Escape:
        // With nothing selected, Escape is passed on, so that a surrounding dialog can still
        // close.
        if (!m_selected) {
            QWidget::keyPressEvent(event);
            return;
        }
        deselectAnnotation();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool MapView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto* touch = static_cast<QTouchEvent*>(event);
        QList<QPointF> points;
        for (const QEventPoint& p : touch->points()) {
            // Counts only the fingers still down; one that is just being lifted must not take part
            // in a pinch.
            if (p.state() != QEventPoint::Released)
                points.append(p.position());
        }
        if (event->type() == QEvent::TouchCancel) {
            // The system has taken the touch away, so it ends without a tap or a glide.
            m_pressed = m_dragging = m_pinching = false;
            return true;
        }
        if (points.size() >= 2) {
            // Pinch: zoom by the change of finger distance around their midpoint, and pan
            // with the midpoint.
            const QPointF center = (points[0] + points[1]) / 2;
            const qreal distance = QLineF(points[0], points[1]).length();
            if (!m_pinching) {
                stopMotion();
                m_pinching = true;
                // Ends the one-finger press, so the finger left over after the pinch neither taps
                // nor drags.
                m_pressed = false;
            } else if (m_pinchDistance > 0 && distance > 0) {
                // The first event of a pinch only records its values; later ones pan and then
                // zoom. Panning first brings the place under the old midpoint to the new one, and
                // the zoom then holds it there. Fingers going from 100 to 200 pixels apart give
                // log2(2) = 1 level.
                panBy(center - m_pinchCenter);
                zoomBy(std::log2(distance / m_pinchDistance), center, false);
            }
            m_pinchCenter = center;
            m_pinchDistance = distance;
            return true;
        }
        if (event->type() == QEvent::TouchBegin) {
            m_pinching = false;
            const QPointF point = touch->points().first().position();
            const qint64 now = m_pointerClock.elapsed();
            // The second touch must be near the first in time and place. The first one has already
            // gone through tap(), so a double tap on a pin also selects it. The last tap is then
            // set to -1000, so a third touch cannot count as another double tap.
            if (now - m_lastTapMs < doubleTapMs && QLineF(point, m_lastTapPoint).length() < 30) {
                // Double tap.
                m_lastTapMs = -1000;
                // Without a press, the end of this touch is not a tap and leaves the time set
                // above alone.
                m_pressed = false;
                zoomBy(1, point, true);
                return true;
            }
            pressAt(point);
            return true;
        }
        // After one finger of a pinch is lifted the other is ignored until the touch ends, so the
        // map does not jump to it.
        if (m_pinching) {
            if (event->type() == QEvent::TouchEnd)
                m_pinching = false;
            return true;
        }
        const QPointF point = touch->points().first().position();
        if (event->type() == QEvent::TouchUpdate) {
            moveTo(point);
        } else {
            // Read before releaseAt(), which clears both flags.
            const bool wasTap = m_pressed && !m_dragging;
            releaseAt(point);
            if (wasTap) {
                m_lastTapMs = m_pointerClock.elapsed();
                m_lastTapPoint = point;
            }
        }
        return true;
    }
    case QEvent::NativeGesture: {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            stopMotion();
            // The value is the relative change since the last event: 0.1 means 1.1 times larger,
            // or log2(1.1), about 0.14 levels.
            zoomBy(std::log2(1 + gesture->value()), gesture->position(), false);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::event(event);
}
