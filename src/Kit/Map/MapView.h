#pragma once

#include "Kit/Map/MapClusterer.h"
#include "Kit/Map/MapCoordinate.h"
#include "Kit/Map/MapTileKey.h"

#include <QCache>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <memory>
#include <vector>

class MapAnnotation;
class MapTileLoader;
class MapViewDelegate;
class QLabel;
class QTimer;
class QToolButton;
class QVariantAnimation;

// A slippy map: Web Mercator raster tiles (256 pixels, zoom 0 to 19) from a tile server,
// with pins for annotations and a callout beside the selected pin. Without tiles (offline,
// downloads off, a failed download) it shows a plain ground with a graticule and works as
// before; tiles that arrive later fade in. Dragging pans with kinetic motion (mouse and
// touch), the wheel zooms around the pointer, pinching and double-clicking or -tapping
// zoom, so do the + and − buttons and the keyboard (arrows pan, + and − zoom).
//
// Pins whose pictures would overlap at the current zoom are drawn as one pin with a count;
// tapping it zooms in until they part. At the deepest zoom every annotation has its own pin.
// The tile server's attribution is always shown.
class MapView : public QWidget
{
    Q_OBJECT

public:
    using AnnotationList = QList<std::shared_ptr<MapAnnotation>>;

    // A pin as drawn now: its rectangle in the view and the annotations it stands for
    // (more than one for a cluster).
    struct Pin
    {
        QRectF rect;
        AnnotationList annotations;
    };

    static constexpr double streetZoom = 17;
    // Free space kept around pins shown together, in points.
    static constexpr double fitMargin = 40;
    static constexpr int animationMs = 450;

    explicit MapView(QWidget* parent = nullptr);
    ~MapView() override;

    MapViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(MapViewDelegate* delegate) { m_delegate = delegate; }

    // The tile server: a template with {z}, {x} and {y}. Both are read from the settings
    // when the map is made.
    QString tileServer() const;
    void setTileServer(const QString& urlTemplate);
    bool tilesEnabled() const;
    void setTilesEnabled(bool enabled);
    MapTileLoader* tileLoader() const { return m_tiles; }
    static QString attribution();

    // The region shown.
    MapCoordinate centerCoordinate() const;
    double zoom() const { return m_zoom; }
    void setCenter(const MapCoordinate& center, double zoom, bool animated = false);
    QPointF pointForCoordinate(const MapCoordinate& coordinate) const;
    MapCoordinate coordinateForPoint(const QPointF& point) const;
    // Moves the map's content by `delta` view pixels.
    void panBy(const QPointF& delta);
    // Zooms by `levels` keeping the place under `around` (view pixels) where it is.
    void zoomBy(double levels, const QPointF& around, bool animated);
    void zoomIn();
    void zoomOut();
    bool isAnimating() const;
    // How far kinetic motion carries the map `seconds` after a release at `velocity`
    // (pixels per second); it slows exponentially and ends below a small speed.
    static QPointF kineticDistance(const QPointF& velocity, double seconds);

    // Annotations.
    AnnotationList annotations() const { return m_annotations; }
    void addAnnotations(const AnnotationList& annotations);
    void removeAnnotations(const AnnotationList& annotations);
    // Pans and zooms so every given annotation is visible with a margin around; one
    // annotation is centred at street level. A map not yet on screen does it when shown.
    void showAnnotations(const AnnotationList& annotations, bool animated);

    // Pins, drawn from the delegate's pictures; sizes in points.
    QSizeF pinSize() const { return m_clusterer.pinSize(); }
    void setPinSize(const QSizeF& size);
    // The point of the picture that stands on the place, as fractions of its size.
    QPointF pinAnchor() const { return m_pinAnchor; }
    void setPinAnchor(const QPointF& anchor);
    QList<Pin> visiblePins();
    // The pin (or cluster) at a view point, topmost first; empty when there is none.
    Pin pinAt(const QPointF& point);

    // Selection: the callout shows beside the selected pin.
    std::shared_ptr<MapAnnotation> selectedAnnotation() const { return m_selected; }
    void selectAnnotation(const std::shared_ptr<MapAnnotation>& annotation);
    void deselectAnnotation();
    QWidget* calloutView() const { return m_callout; }
    // What a tap at a view point does: select a pin, zoom into a cluster, or close the callout.
    void tap(const QPointF& point);

    // A geo: address (RFC 5870) of a place, for handing to another map application.
    static QUrl geoURL(const MapCoordinate& coordinate);

    QSize sizeHint() const override { return {390, 600}; }

signals:
    void regionChanged();
    void selectionChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Item
    {
        QRectF rect;
        int cluster = -1;
    };
    // The groups of one zoom level ordered by longitude, so that the pins in view are found
    // without looking at every group. Kept until the pins or their size change.
    struct LevelLayout
    {
        bool built = false;
        std::vector<double> x;    // world x of each group's leading pin, ascending
        std::vector<int> cluster; // the group at the same place
    };
    struct DarkTile
    {
        QImage image;
        qint64 arrived = 0;
    };

    void setView(const QPointF& worldCenter, double zoom);
    void regionDidChange();
    void animateTo(const QPointF& worldCenter, double zoom);
    void animateZoomAround(double zoom, const QPointF& around);
    void stopMotion();
    void startKinetic(const QPointF& velocity);
    void kineticStep();

    int clusterLevel() const;
    const std::vector<Item>& items();
    const LevelLayout& levelLayout(int level);
    QImage tileImage(const MapTileKey& key, qint64* arrived = nullptr);
    QRectF pinRectAt(const QPointF& anchorPoint) const;
    QPointF viewPoint(const QPointF& world) const;
    QImage pinImage(int index);
    QImage badgeImage(int count);

    void paintGround(QPainter& painter);
    void paintTiles(QPainter& painter);
    void paintPins(QPainter& painter);
    void paintDefaultPin(QPainter& painter, const QRectF& rect) const;

    void layoutControls();
    void applyAppearance();
    void placeCallout();
    void closeCallout();
    void settleGeometry();
    void fitNow(const AnnotationList& annotations, bool animated);

    // Pointer tracking shared by mouse and touch.
    void pressAt(const QPointF& point);
    void moveTo(const QPointF& point);
    void releaseAt(const QPointF& point);

    MapViewDelegate* m_delegate = nullptr;
    MapTileLoader* m_tiles;
    QPointF m_center{0.5, 0.5};
    double m_zoom = 2;

    AnnotationList m_annotations;
    QHash<const MapAnnotation*, int> m_indexOf;
    MapClusterer m_clusterer;
    bool m_clustersValid = false;
    std::vector<Item> m_items;
    std::vector<LevelLayout> m_layouts;
    bool m_itemsValid = false;
    QPointF m_pinAnchor{0.5, 1.0};
    QCache<const MapAnnotation*, QImage> m_pinImages;
    QHash<int, QImage> m_badges;
    QCache<MapTileKey, DarkTile> m_darkTiles;
    qreal m_imageScale = 0;

    std::shared_ptr<MapAnnotation> m_selected;
    QPointer<QWidget> m_callout;
    AnnotationList m_pendingFit;
    bool m_hasPendingFit = false;

    QToolButton* m_zoomInButton;
    QToolButton* m_zoomOutButton;
    QLabel* m_attribution;

    QVariantAnimation* m_animation;
    QPointF m_animFromCenter, m_animToCenter;
    double m_animFromZoom = 0, m_animToZoom = 0;
    bool m_animAround = false;
    QPointF m_animAroundWorld, m_animAroundOffset;

    QTimer* m_kinetic;
    QPointF m_kineticVelocity;
    qint64 m_kineticStartMs = 0;
    QPointF m_kineticStartCenter;
    QTimer* m_fade;

    bool m_pressed = false;
    bool m_dragging = false;
    bool m_pinching = false;
    QPointF m_pressPoint, m_lastPoint;
    struct Sample
    {
        QPointF point;
        qint64 ms;
    };
    QList<Sample> m_samples;
    QElapsedTimer m_pointerClock;
    qreal m_pinchDistance = 0;
    QPointF m_pinchCenter;
    qint64 m_lastTapMs = -1000;
    QPointF m_lastTapPoint;
};
