#include "Kit/Animation/Animator.h"
#include "Kit/Drawing/Appearance.h"
#include "Kit/Map/MapAnnotation.h"
#include "Kit/Map/MapCalloutView.h"
#include "Kit/Map/MapCalloutViewModel.h"
#include "Kit/Map/MapProjection.h"
#include "Kit/Map/MapTileLoader.h"
#include "Kit/Map/MapView.h"
#include "Kit/Map/MapViewDelegate.h"
#include "Platform/Clock.h"
#include "support/GlimmetTest.h"

#include <QBuffer>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QToolButton>

namespace {

struct Named : MapCalloutViewModel
{
    explicit Named(QString n)
        : name(std::move(n))
    {}
    QString name;
};

class Callout : public QLabel, public MapCalloutView
{
public:
    void configure(const std::shared_ptr<MapCalloutViewModel>& model) override
    {
        setText(std::static_pointer_cast<Named>(model)->name);
        setFixedSize(160, 60);
    }
};

class Delegate : public MapViewDelegate
{
public:
    QWidget* mapViewCalloutView(MapView*, const MapAnnotation&) override { return new Callout; }
    void mapViewDidAddAnnotations(MapView*, const MapView::AnnotationList& list) override
    {
        added.append(int(list.size()));
    }
    QList<int> added;
};

std::shared_ptr<MapAnnotation> pin(double lat, double lon, const QString& name = {})
{
    return std::make_shared<MapAnnotation>(std::make_shared<Named>(name), MapCoordinate{lat, lon});
}

// A tile server on the loopback interface: answers every request with a one-colour PNG
// that may be cached for a day, or, when failing, with an error. Answers come a little
// late, so overlapping downloads can be counted.
class TileServer : public QObject
{
public:
    explicit TileServer(bool failing = false)
        : m_failing(failing)
    {
        QImage image(256, 256, QImage::Format_RGB32);
        image.fill(tileColor());
        QBuffer buffer(&m_png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, this,
                                 [this, socket] { read(socket); });
        });
        m_server.listen(QHostAddress::LocalHost);
    }

    static QColor tileColor() { return QColor(200, 120, 40); }
    QString urlTemplate() const
    {
        return QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(m_server.serverPort());
    }

    QStringList paths;
    QSet<QByteArray> userAgents;
    int open = 0;
    int peakOpen = 0;

private:
    void read(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        int end;
        while ((end = int(buffer.indexOf("\r\n\r\n"))) >= 0) {
            const QList<QByteArray> lines = buffer.left(end).split('\n');
            buffer.remove(0, end + 4);
            paths.append(QString::fromLatin1(lines.first().split(' ').value(1)));
            for (const QByteArray& line : lines) {
                if (line.toLower().startsWith("user-agent:"))
                    userAgents.insert(line.mid(11).trimmed());
            }
            peakOpen = std::max(peakOpen, ++open);
            QTimer::singleShot(30, socket, [this, socket] { answer(socket); });
        }
    }

    void answer(QTcpSocket* socket)
    {
        --open;
        if (m_failing) {
            socket->write("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n");
            return;
        }
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n"
                      "Cache-Control: public, max-age=86400\r\nContent-Length: " +
                      QByteArray::number(m_png.size()) + "\r\n\r\n" + m_png);
    }

    QTcpServer m_server;
    QByteArray m_png;
    bool m_failing;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

QColor pixel(QWidget& view, const QPoint& at)
{
    return view.grab().toImage().pixelColor(at);
}

} // namespace

class TestMapView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Animator::setInstant(true); }

    // Two places a metre apart: one pin with a count while their pictures would overlap,
    // two pins at the deepest zoom; tapping the cluster zooms until they part.
    void clustering()
    {
        MapView view;
        view.setTileServer({});
        view.resize(400, 400);
        view.show();
        const auto a = pin(52.52, 13.405), b = pin(52.520009, 13.405);
        view.addAnnotations({a, b});
        view.setCenter({52.52, 13.405}, 5);
        auto pins = view.visiblePins();
        QCOMPARE(pins.size(), 1);
        QCOMPARE(pins.first().annotations.size(), 2);
        view.setCenter({52.52, 13.405}, 19);
        pins = view.visiblePins();
        QCOMPARE(pins.size(), 2);
        QCOMPARE(pins[0].annotations, MapView::AnnotationList{a});
        QCOMPARE(pins[1].annotations, MapView::AnnotationList{b});

        view.setCenter({52.52, 13.405}, 5);
        view.tap(view.visiblePins().first().rect.center());
        QCOMPARE(view.zoom(), 19.0);
        QCOMPARE(view.visiblePins().size(), 2);
        QVERIFY(!view.selectedAnnotation());

        // A pair that parts earlier stops zooming there, not at the deepest zoom.
        view.removeAnnotations(view.annotations());
        view.addAnnotations({pin(52.52, 13.405), pin(52.5204, 13.405)});
        view.setCenter({52.52, 13.405}, 5);
        view.tap(view.visiblePins().first().rect.center());
        QCOMPARE(view.zoom(), 17.0);
        QCOMPARE(view.visiblePins().size(), 2);
    }

    // Tapping a pin shows its callout beside it; tapping the map elsewhere closes it.
    void selectionAndCallout()
    {
        Delegate delegate;
        MapView view;
        view.setTileServer({});
        view.setDelegate(&delegate);
        view.resize(600, 500);
        view.show();
        const auto berlin = pin(52.52, 13.405, QStringLiteral("Berlin"));
        const auto paris = pin(48.8584, 2.2945, QStringLiteral("Paris"));
        view.addAnnotations({});
        view.addAnnotations({berlin, paris});
        view.addAnnotations({berlin}); // already there
        QCOMPARE(delegate.added, QList<int>{2});

        view.setCenter({50.5, 8}, 5);
        const QRectF berlinPin =
            view.pinAt(view.pointForCoordinate(berlin->coordinate()) - QPointF(0, 10)).rect;
        QVERIFY(!berlinPin.isEmpty());
        view.tap(berlinPin.center());
        QCOMPARE(view.selectedAnnotation(), berlin);
        auto* callout = qobject_cast<QLabel*>(view.calloutView());
        QVERIFY(callout);
        QCOMPARE(callout->text(), QStringLiteral("Berlin"));
        QVERIFY(callout->isVisible());
        // Above the pin, centred on it (the view is wide enough).
        QVERIFY(callout->geometry().bottom() <= berlinPin.top());
        QVERIFY(std::abs(callout->geometry().center().x() - berlinPin.center().x()) <= 1);
        // It follows the map.
        const QPoint before = callout->pos();
        view.panBy({30, 20});
        QCOMPARE(callout->pos(), before + QPoint(30, 20));

        view.tap(QPointF(20, 480));
        QVERIFY(!view.selectedAnnotation());
        QTRY_VERIFY(!view.calloutView());

        // Removing the selected annotation closes its callout too.
        view.selectAnnotation(paris);
        QVERIFY(view.calloutView());
        view.removeAnnotations({paris});
        QVERIFY(!view.selectedAnnotation());
        QCOMPARE(view.annotations(), MapView::AnnotationList{berlin});
    }

    void showAnnotations_data()
    {
        QTest::addColumn<QList<QPointF>>("places"); // (lat, lon)
        QTest::newRow("one") << QList<QPointF>{{52.52, 13.405}};
        QTest::newRow("a city") << QList<QPointF>{{52.52, 13.405}, {52.45, 13.3}, {52.56, 13.5}};
        QTest::newRow("a continent") << QList<QPointF>{{52.52, 13.405}, {40.4, -3.7}, {59.9, 30.3}};
        QTest::newRow("across the antimeridian")
            << QList<QPointF>{{-36.85, 174.76}, {21.3, -157.85}, {61.2, -149.9}};
        QTest::newRow("both poles' edges") << QList<QPointF>{{89, 0}, {-89, 10}};
    }

    void showAnnotations()
    {
        QFETCH(QList<QPointF>, places);
        MapView view;
        view.setTileServer({});
        view.resize(390, 600);
        view.show();
        MapView::AnnotationList list;
        for (const QPointF& p : places)
            list.append(pin(p.x(), p.y()));
        view.addAnnotations(list);
        view.showAnnotations(list, true);
        if (places.size() == 1) {
            QCOMPARE(view.zoom(), MapView::streetZoom);
            const QPointF at = view.pointForCoordinate(list.first()->coordinate());
            QVERIFY(std::abs(at.x() - 195) < 1);
        }
        // Every place has its pin, wholly inside the view.
        int shown = 0;
        for (const MapView::Pin& p : view.visiblePins()) {
            QVERIFY2(QRectF(view.rect()).contains(p.rect),
                     qPrintable(QStringLiteral("%1,%2").arg(p.rect.x()).arg(p.rect.y())));
            shown += int(p.annotations.size());
        }
        QCOMPARE(shown, int(places.size()));
    }

    // A map not yet on screen fits its pins once it is shown, at its real size.
    void showAnnotationsBeforeShown()
    {
        MapView view;
        view.setTileServer({});
        const auto list = MapView::AnnotationList{pin(52.52, 13.405), pin(48.8584, 2.2945)};
        view.addAnnotations(list);
        view.showAnnotations(list, true);
        QCOMPARE(view.zoom(), 2.0);
        view.resize(390, 600);
        view.show();
        QTRY_VERIFY(view.zoom() > 4);
        for (const MapView::Pin& p : view.visiblePins())
            QVERIFY(QRectF(view.rect()).contains(p.rect));
    }

    void pointerAndKeys()
    {
        MapView view;
        view.setTileServer({});
        view.resize(400, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setCenter({0, 0}, 4);

        // Dragging moves the place under the pointer with it.
        const MapCoordinate grabbed = view.coordinateForPoint({200, 200});
        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(200, 200));
        QTest::mouseMove(&view, QPoint(220, 210));
        QTest::mouseMove(&view, QPoint(260, 230));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(260, 230));
        const QPointF now = view.pointForCoordinate(grabbed);
        QVERIFY(std::abs(now.x() - 260) < 0.01 && std::abs(now.y() - 230) < 0.01);

        // The wheel zooms around the pointer.
        const MapCoordinate under = view.coordinateForPoint({100, 300});
        QWheelEvent wheel(QPointF(100, 300), view.mapToGlobal(QPointF(100, 300)), {}, {0, 240},
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &wheel);
        QCOMPARE(view.zoom(), 5.0);
        const QPointF still = view.pointForCoordinate(under);
        QVERIFY(std::abs(still.x() - 100) < 0.01 && std::abs(still.y() - 300) < 0.01);

        QTest::keyClick(&view, Qt::Key_Plus);
        QCOMPARE(view.zoom(), 6.0);
        QTest::keyClick(&view, Qt::Key_Minus);
        QTest::keyClick(&view, Qt::Key_Minus);
        QCOMPARE(view.zoom(), 4.0);
        const MapCoordinate center = view.centerCoordinate();
        QTest::keyClick(&view, Qt::Key_Right);
        QVERIFY(view.centerCoordinate().longitude > center.longitude);
        QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(200, 200));
        QCOMPARE(view.zoom(), 5.0);

        // The buttons, and the limits.
        view.setCenter({0, 0}, 18.5);
        const auto buttons = view.findChildren<QToolButton*>();
        QCOMPARE(buttons.size(), 2);
        QToolButton* plus = buttons[0]->text() == QStringLiteral("+") ? buttons[0] : buttons[1];
        plus->click();
        QCOMPARE(view.zoom(), 19.0);
        QVERIFY(!plus->isEnabled());
        view.zoomBy(-40, {0, 0}, false);
        QCOMPARE(view.zoom(), 0.0);
    }

    // Touch: one finger pans, two fingers pinch (zoom around their midpoint), a double tap
    // zooms in.
    void touch()
    {
        static QPointingDevice* screen = QTest::createTouchDevice();
        MapView view;
        view.setTileServer({});
        view.resize(400, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setCenter({0, 0}, 6);

        const MapCoordinate grabbed = view.coordinateForPoint({100, 100});
        QTest::touchEvent(&view, screen).press(0, {100, 100});
        QTest::touchEvent(&view, screen).move(0, {130, 100});
        QTest::touchEvent(&view, screen).move(0, {160, 140});
        QTest::touchEvent(&view, screen).release(0, {160, 140});
        QPointF at = view.pointForCoordinate(grabbed);
        QVERIFY(std::abs(at.x() - 160) < 0.01 && std::abs(at.y() - 140) < 0.01);

        // Fingers 100 pixels apart spread to 200: one level in, the midpoint stays put.
        const MapCoordinate middle = view.coordinateForPoint({200, 250});
        QTest::touchEvent(&view, screen).press(0, {150, 250}).press(1, {250, 250});
        QTest::touchEvent(&view, screen).move(0, {125, 250}).move(1, {275, 250});
        QTest::touchEvent(&view, screen).move(0, {100, 250}).move(1, {300, 250});
        QTest::touchEvent(&view, screen).release(0, {100, 250}).release(1, {300, 250});
        QVERIFY(std::abs(view.zoom() - 7) < 1e-9);
        at = view.pointForCoordinate(middle);
        QVERIFY(std::abs(at.x() - 200) < 0.01 && std::abs(at.y() - 250) < 0.01);

        QTest::touchEvent(&view, screen).press(0, {200, 200});
        QTest::touchEvent(&view, screen).release(0, {200, 200});
        QTest::touchEvent(&view, screen).press(0, {202, 201});
        QTest::touchEvent(&view, screen).release(0, {202, 201});
        QVERIFY(std::abs(view.zoom() - 8) < 1e-9);
    }

    // Tiles come from the server with our User-Agent, two at a time at most, and are then
    // read by another map from the disk cache without asking the server again.
    void tilesFromServerThenDiskCache()
    {
        TileServer server;
        MapView first;
        first.setTileServer(server.urlTemplate());
        first.setTilesEnabled(true);
        first.resize(512, 512);
        first.setCenter({10, 10}, 6);
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        QTRY_VERIFY_WITH_TIMEOUT(first.tileLoader()->tilesFromNetwork() >= 4 &&
                                     first.tileLoader()->downloadsRunning() == 0,
                                 10000);
        const int downloaded = int(server.paths.size());
        QVERIFY(server.paths.contains(QStringLiteral("/6/33/30.png")));
        QCOMPARE(server.userAgents, QSet<QByteArray>{QByteArrayLiteral("Glimmet/" GLIMMET_VERSION
                                                                       " (+https://glimmet.app)")});
        QVERIFY(server.peakOpen <= MapTileLoader::maxConcurrentDownloads);
        QCOMPARE(pixel(first, {256, 256}), TileServer::tileColor());
        QVERIFY(!QDir(MapTileLoader::cacheDirectory()).isEmpty());

        MapView second;
        second.setTileServer(server.urlTemplate());
        second.setTilesEnabled(true);
        second.resize(512, 512);
        second.setCenter({10, 10}, 6);
        second.show();
        QTRY_VERIFY_WITH_TIMEOUT(second.tileLoader()->tilesFromDiskCache() >= 4 &&
                                     second.tileLoader()->downloadsRunning() == 0,
                                 10000);
        QCOMPARE(int(server.paths.size()), downloaded);
        QCOMPARE(second.tileLoader()->tilesFromNetwork(), 0);
        QCOMPARE(pixel(second, {256, 256}), TileServer::tileColor());

        // With downloads off the disk copies still show; nothing new is asked for.
        MapView offline;
        offline.setTileServer(server.urlTemplate());
        offline.setTilesEnabled(false);
        offline.resize(512, 512);
        offline.setCenter({10, 10}, 6);
        offline.show();
        QTRY_VERIFY_WITH_TIMEOUT(offline.tileLoader()->tilesFromDiskCache() >= 4, 10000);
        offline.setCenter({-40, 100}, 7);
        QTRY_VERIFY_WITH_TIMEOUT(offline.tileLoader()->failures() > 0, 10000);
        QCOMPARE(int(server.paths.size()), downloaded);
    }

    // Two maps open at once still download two tiles at a time between them.
    void downloadLimitAcrossMaps()
    {
        TileServer server;
        MapView a, b;
        for (MapView* view : {&a, &b}) {
            view->setTileServer(server.urlTemplate());
            view->setTilesEnabled(true);
            view->resize(512, 512);
        }
        a.setCenter({-20, -60}, 5);
        b.setCenter({30, 120}, 5);
        a.show();
        b.show();
        QTRY_VERIFY_WITH_TIMEOUT(
            a.tileLoader()->tilesFromNetwork() >= 4 && b.tileLoader()->tilesFromNetwork() >= 4 &&
                a.tileLoader()->downloadsRunning() == 0 && b.tileLoader()->downloadsRunning() == 0,
            10000);
        QCOMPARE(server.peakOpen, MapTileLoader::maxConcurrentDownloads);
    }

    // A server that fails leaves a usable map: the ground, its graticule and the pins.
    void failingServerKeepsGraticuleAndPins()
    {
        TileServer server(true);
        MapView view;
        view.setTileServer(server.urlTemplate());
        view.setTilesEnabled(true);
        view.resize(400, 400);
        view.addAnnotations({pin(0.5, 0.5)});
        view.setCenter({0, 0}, 7);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY_WITH_TIMEOUT(view.tileLoader()->failures() >= 4 &&
                                     view.tileLoader()->downloadsRunning() == 0,
                                 10000);
        QCOMPARE(view.tileLoader()->tilesFromNetwork(), 0);
        const QImage image = view.grab().toImage();
        QSet<QRgb> colors;
        for (int x = 0; x < 300; ++x)
            colors.insert(image.pixel(x, 10));
        QVERIFY(!colors.contains(TileServer::tileColor().rgb()));
        // Plain ground and at least one graticule line across the top row.
        QVERIFY(colors.size() >= 2);
        const QList<MapView::Pin> pins = view.visiblePins();
        QCOMPARE(pins.size(), 1);
        QVERIFY(QRectF(view.rect()).contains(pins.first().rect));
        // The default pin (no delegate) is drawn in the accent blue.
        QCOMPARE(image.pixelColor((pins.first().rect.topLeft() + QPointF(21, 24)).toPoint()),
                 QColor(41, 148, 255));
        // The attribution stays on the map.
        auto* attribution = view.findChild<QLabel*>();
        QCOMPARE(attribution->text(), QStringLiteral("\u00a9 OpenStreetMap contributors"));
        QVERIFY(attribution->isVisible());
        QVERIFY(view.rect().contains(attribution->geometry()));
    }

    // Pins on both sides of the date line show when the map looks across it, and pins far
    // outside the view are left out.
    void pinsAcrossTheDateLine()
    {
        MapView view;
        view.setTileServer({});
        view.resize(400, 400);
        const auto east = pin(0, 179.9), west = pin(0, -179.9), far = pin(0, 0);
        view.addAnnotations({east, west, far});
        view.setCenter({0, 180}, 10);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QList<std::shared_ptr<MapAnnotation>> shown;
        for (const MapView::Pin& p : view.visiblePins())
            shown += p.annotations;
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown.contains(east) && shown.contains(west));
        QVERIFY(view.pointForCoordinate(east->coordinate()).x() < 200);
        QVERIFY(view.pointForCoordinate(west->coordinate()).x() > 200);
        // Back and forth between levels: the pins of each level are the same as before.
        view.zoomBy(1, {200, 200}, false);
        view.zoomBy(-1, {200, 200}, false);
        QCOMPARE(view.visiblePins().size(), 2);
    }

    // A fling keeps the map moving, slowing down until it stops; where it is depends only on
    // the time since the release, which the test sets.
    void kineticMotion()
    {
        Animator::setInstant(false);
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
        qint64 ms = 0;
        Clock::setSource([&] { return start.addMSecs(ms); });
        MapView view;
        view.setTileServer({});
        view.resize(400, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setCenter({0, 0}, 6);

        // 100 pixels to the right in 100 ms, released while moving: 1000 pixels a second.
        const MapCoordinate grabbed = view.coordinateForPoint({100, 200});
        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 200));
        for (int i = 1; i <= 10; ++i) {
            ms += 10;
            QTest::mouseMove(&view, QPoint(100 + 10 * i, 200));
        }
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(200, 200));
        QVERIFY(view.isAnimating());
        const auto x = [&] { return view.pointForCoordinate(grabbed).x(); };
        QCOMPARE(x(), 200.0);

        ms += 100;
        QTRY_VERIFY(std::abs(x() - 200 - MapView::kineticDistance({1000, 0}, 0.1).x()) < 1e-6);
        QVERIFY(view.isAnimating());
        QVERIFY(x() > 200 + 1000 * 0.1 * 0.8); // still near the release speed
        QCOMPARE(view.pointForCoordinate(grabbed).y(), 200.0);

        // Long after: at rest, 1000 × 0.325 × (1 − 20 / 1000) pixels on.
        ms += 10000;
        QTRY_VERIFY(!view.isAnimating());
        QVERIFY(std::abs(x() - 518.5) < 1e-6);

        // Held still before letting go: no motion after the release.
        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(300, 300));
        ms += 10;
        QTest::mouseMove(&view, QPoint(250, 300));
        ms += 200;
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(250, 300));
        QVERIFY(!view.isAnimating());

        // A press stops a running fling where it is.
        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 100));
        for (int i = 1; i <= 5; ++i) {
            ms += 10;
            QTest::mouseMove(&view, QPoint(100, 100 + 20 * i));
        }
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(100, 200));
        QVERIFY(view.isAnimating());
        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 200));
        QVERIFY(!view.isAnimating());
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(100, 200));

        Clock::setSource({});
        Animator::setInstant(true);
    }

    // In the dark appearance the tiles are drawn darkened, keeping their hue; the pins keep
    // their colours; back in the light the tiles are as served.
    void darkAppearanceDarkensTilesOnly()
    {
        TileServer server;
        MapView view;
        view.setTileServer(server.urlTemplate());
        view.setTilesEnabled(true);
        view.resize(512, 512);
        view.addAnnotations({pin(10, 10)});
        view.setCenter({10, 10}, 6);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY_WITH_TIMEOUT(
            view.tileLoader()->tilesFromNetwork() + view.tileLoader()->tilesFromDiskCache() >= 4 &&
                view.tileLoader()->downloadsRunning() == 0,
            10000);
        const QColor light = TileServer::tileColor();
        QCOMPARE(pixel(view, {100, 100}), light);

        view.setPalette(Appearance::palette(true));
        QVERIFY(Appearance::isDark(&view));
        const QColor dark = pixel(view, {100, 100});
        QVERIFY2(dark.value() < light.value() - 30, qPrintable(dark.name()));
        QVERIFY(std::abs(dark.hue() - light.hue()) <= 4);
        const QRectF pinRect = view.visiblePins().value(0).rect;
        QCOMPARE(pixel(view, (pinRect.topLeft() + QPointF(21, 24)).toPoint()),
                 QColor(41, 148, 255));

        view.setPalette(Appearance::palette(false));
        QCOMPARE(pixel(view, {100, 100}), light);
    }

    void geoAddress()
    {
        QCOMPARE(MapView::geoURL({52.52, 13.405}).toString(),
                 QStringLiteral("geo:52.520000,13.405000"));
        QCOMPARE(MapView::geoURL({-33.8688, -70.1}).toString(),
                 QStringLiteral("geo:-33.868800,-70.100000"));
    }
};

GLIMMET_TEST_MAIN(TestMapView)
#include "tst_MapView.moc"
