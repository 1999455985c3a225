/*
 * Checks the map's coordinate arithmetic and its grouping of pins against fixed numbers, without a
 * window. A place is turned into a world point with x and y between 0 and 1, then into a pixel of
 * a world 256 * 2^zoom pixels wide, then into a tile index, and back again. World x wraps round at
 * the date line, whereas latitude is cut off at a fixed limit. The clusterer takes world points,
 * so its results depend on the same scale.
 */
#include "Kit/Map/MapClusterer.h"
#include "Kit/Map/MapProjection.h"
#include "support/GlimmetTest.h"

// Web Mercator against values worked out independently with the tile servers' usual formula
// (y = (1 − asinh(tan φ)/π)/2 · 2^z), and the clustering of pins that would overlap.
class TestMapProjection : public QObject
{
    Q_OBJECT

private slots:
    void knownPlaces_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QPointF>("pixel");
        QTest::addColumn<QPoint>("tile");
        QTest::newRow("origin z0") << 0.0 << 0.0 << 0 << QPointF(128, 128) << QPoint(0, 0);
        // The world is 512 pixels wide here, so 256 lies on the border between two tiles and
        // belongs to the higher one.
        QTest::newRow("origin z1") << 0.0 << 0.0 << 1 << QPointF(256, 256) << QPoint(1, 1);
        // The tile is the pixel divided by 256 and rounded down: 7273.8 / 256 = 28.4 and 3226.0 /
        // 256 = 12.6 give (28, 12).
        QTest::newRow("Tokyo z5") << 35.6762 << 139.6503 << 5 << QPointF(7273.82016, 3225.97051)
                                  << QPoint(28, 12);
        QTest::newRow("Berlin z10")
            << 52.52 << 13.405 << 10 << QPointF(140833.22311, 85971.47767) << QPoint(550, 335);
        QTest::newRow("New York z12") << 40.7128 << -74.006 << 12
                                      << QPointF(308729.90151, 394244.44151) << QPoint(1205, 1540);
        QTest::newRow("Sydney z15")
            << -33.8688 << 151.2093 << 15 << QPointF(7717736.06571, 5033938.66133)
            << QPoint(30147, 19663);
        // At this level the world is 134217728 pixels wide, so the fixed tolerance of a thousandth
        // of a pixel is at its strictest relative to the size.
        QTest::newRow("Paris z19")
            << 48.8584 << 2.2945 << 19 << QPointF(67964315.60249, 46173690.63339)
            << QPoint(265485, 180365);
    }

    void knownPlaces()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(int, zoom);
        QFETCH(QPointF, pixel);
        QFETCH(QPoint, tile);
        const QPointF got = MapProjection::pixel({lat, lon}, zoom);
        QVERIFY2(
            std::abs(got.x() - pixel.x()) < 1e-3 && std::abs(got.y() - pixel.y()) < 1e-3,
            qPrintable(QStringLiteral("%1, %2").arg(got.x(), 0, 'f', 5).arg(got.y(), 0, 'f', 5)));
        QCOMPARE(MapProjection::tile({lat, lon}, zoom), tile);
        // And back: the pixel gives the place again.
        const MapCoordinate back = MapProjection::coordinateAtPixel(got, zoom);
        // In degrees. The input is the unrounded pixel just computed, so only floating-point error
        // is allowed for.
        QVERIFY(std::abs(back.latitude - lat) < 1e-9);
        QVERIFY(std::abs(back.longitude - lon) < 1e-9);
    }

    void tileCorner()
    {
        const MapCoordinate corner = MapProjection::tileOrigin(550, 335, 10);
        QVERIFY(std::abs(corner.latitude - 52.696361078) < 1e-8);
        // 550 / 1024 * 360 - 180. Longitude is linear in x, while the latitude above goes through
        // the inverse projection and gets a tolerance.
        QCOMPARE(corner.longitude, 13.359375);
        // Column 8 is one past the last at zoom 3. It gives 180 and is not wrapped to -180, so it
        // can serve as the east edge of column 7.
        QCOMPARE(MapProjection::tileOrigin(8, 0, 3).longitude, 180.0);
    }

    void antimeridianAndPoles_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QPoint>("tile");
        QTest::addColumn<double>("normalizedLat");
        QTest::addColumn<double>("normalizedLon");
        const double edge = MapProjection::maxLatitude;
        // Longitudes run from -180 inclusive to 180 exclusive, so 180 itself becomes -180 and
        // falls in the first column.
        QTest::newRow("180 E is 180 W") << 0.0 << 180.0 << 3 << QPoint(0, 4) << 0.0 << -180.0;
        QTest::newRow("just west of it") << 0.0 << 179.9999 << 3 << QPoint(7, 4) << 0.0 << 179.9999;
        QTest::newRow("just east of it")
            << 0.0 << -179.9999 << 3 << QPoint(0, 4) << 0.0 << -179.9999;
        QTest::newRow("once round") << 10.0 << 370.0 << 2 << QPoint(2, 1) << 10.0 << 10.0;
        // -190 + 360 = 170, which is 350 / 360 of the way across 4 columns: 3.9, so column 3.
        QTest::newRow("west beyond") << 10.0 << -190.0 << 2 << QPoint(3, 1) << 10.0 << 170.0;
        QTest::newRow("north pole") << 90.0 << 0.0 << 4 << QPoint(8, 0) << edge << 0.0;
        // The southern limit has world y = 1, which would be row 16; the row is held at 15, the
        // last one.
        QTest::newRow("south pole") << -90.0 << 0.0 << 4 << QPoint(8, 15) << -edge << 0.0;
        // (45 + 180) / 360 = 0.625 of 524288 columns is 327680. Latitudes beyond the limit share
        // the top row.
        QTest::newRow("beyond the edge") << 88.0 << 45.0 << 19 << QPoint(327680, 0) << edge << 45.0;
    }

    void antimeridianAndPoles()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(int, zoom);
        QFETCH(QPoint, tile);
        QFETCH(double, normalizedLat);
        QFETCH(double, normalizedLon);
        QCOMPARE(MapProjection::tile({lat, lon}, zoom), tile);
        const MapCoordinate n = MapProjection::normalized({lat, lon});
        QVERIFY(std::abs(n.latitude - normalizedLat) < 1e-9);
        QVERIFY(std::abs(n.longitude - normalizedLon) < 1e-9);
        const QPointF world = MapProjection::worldPoint({lat, lon});
        // x never reaches 1 because that is the same place as 0. y may, because the south edge
        // does not wrap.
        QVERIFY(world.x() >= 0 && world.x() < 1 && world.y() >= 0 && world.y() <= 1);
    }

    void wrapping()
    {
        // A plain C++ remainder would leave -1 negative; with 8 columns the result has to be 7.
        QCOMPARE(MapProjection::wrapTileX(-1, 3), 7);
        QCOMPARE(MapProjection::wrapTileX(8, 3), 0);
        QCOMPARE(MapProjection::wrapTileX(17, 3), 1);
        // The short way across the antimeridian.
        QVERIFY(std::abs(MapProjection::wrappedDeltaX(0.95, 0.05) - 0.1) < 1e-12);
        // The direct difference is 0.9, so going the other way, -0.1, is shorter. The sign gives
        // the direction.
        QVERIFY(std::abs(MapProjection::wrappedDeltaX(0.05, 0.95) + 0.1) < 1e-12);
        // A world x outside [0, 1) is the same place.
        QCOMPARE(MapProjection::coordinate({1.25, 0.5}).longitude, -90.0);
        QCOMPARE(MapProjection::coordinate({-0.25, 0.5}).longitude, 90.0);
    }

    void scaleAndFit()
    {
        QVERIFY(std::abs(MapProjection::metersPerPixel(0, 0) - 156543.034) < 0.01);
        // Half the equator's value, as cos 60° = 0.5, divided by 2^10: 156543.034 * 0.5 / 1024 =
        // 76.437.
        QVERIFY(std::abs(MapProjection::metersPerPixel(60, 10) - 76.437) < 0.01);
        // One tile's span fits a 256 + 2·20 pixel view exactly at zoom 3.
        QCOMPARE(MapProjection::zoomToFit(QRectF(0, 0, 0.125, 0.125), QSizeF(296, 296), 20), 3.0);
        // A single point, or no room at all, stays in range.
        QCOMPARE(MapProjection::zoomToFit(QRectF(0.5, 0.5, 0, 0), QSizeF(300, 300), 20), 19.0);
        // 30 - 2 * 20 leaves a negative width, which gives the lowest zoom; the zero-sized
        // rectangle above gives the highest.
        QCOMPARE(MapProjection::zoomToFit(QRectF(0, 0, 1, 1), QSizeF(30, 30), 20), 0.0);
    }

    void clustersPartWithZoom()
    {
        // Three pins: two 45 m apart in Berlin, one in Paris.
        MapClusterer clusterer(MapProjection::maxZoom);
        clusterer.setPinSize({42, 42});
        // Cluster members are indexes into this list: 0 and 1 are the Berlin pair, 2 is Paris.
        clusterer.setPoints({MapProjection::worldPoint({52.52, 13.405}),
                             MapProjection::worldPoint({52.5204, 13.405}),
                             MapProjection::worldPoint({48.8584, 2.2945})});
        QCOMPARE(clusterer.clusters(0).size(), size_t(1));
        // The Berlin pair is still one cluster, but Paris is now some 250 pixels away and stands
        // alone.
        QCOMPARE(clusterer.clusters(5).size(), size_t(2));
        QCOMPARE(clusterer.clusters(5)[0].members, (std::vector<int>{0, 1}));
        QCOMPARE(clusterer.clusters(19).size(), size_t(3));
        // 45 m is 31 pixels at level 16 and 61 at level 17: 42-point pins part at 17.
        const int parts = clusterer.levelSeparating({0, 1}, 5);
        QCOMPARE(parts, 17);
        // One level earlier the pair is still joined, which shows that 17 is the first level to
        // part it.
        QCOMPARE(clusterer.clusters(parts - 1).size(), size_t(2));
        QCOMPARE(clusterer.clusters(parts).size(), size_t(3));
        // Leading pins of one level never overlap one another.
        for (int level = 0; level < 19; ++level) {
            const auto& list = clusterer.clusters(level);
            // World distances lie between 0 and 1; multiplied by this they become pixels at the
            // level.
            const double size = MapProjection::worldSize(level);
            for (size_t a = 0; a < list.size(); ++a) {
                for (size_t b = a + 1; b < list.size(); ++b) {
                    const QPointF d = (list[a].world - list[b].world) * size;
                    // Two 42-pixel squares overlap only if their centres are closer than 42 on
                    // both axes, so distance on one axis is enough.
                    QVERIFY(std::abs(d.x()) >= 42 || std::abs(d.y()) >= 42);
                }
            }
        }
    }
};

// Projection and clustering use no widgets, so this test runs without a GUI application.
GLIMMET_TEST_GUILESS_MAIN(TestMapProjection)
#include "tst_MapProjection.moc"
