// The map of codes with 10 000 codes scanned all over one city: one pan step and one zoom
// step (move, then paint the map) next to the same steps on a map without pins, once on the
// plain ground and once with tiles (served from the loopback interface, so the figures do
// not depend on a network); and rebuilding the pins from the store next to fetching the
// same codes.
#include "Controllers/QRMapVC.h"
#include "Kit/Animation/Animator.h"
#include "Kit/Map/MapTileLoader.h"
#include "Kit/Map/MapView.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Model/Location.h"
#include "RatioReporter.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <memory>

namespace {

constexpr int codeCount = 10000;
const MapCoordinate cityCenter{52.52, 13.405};
constexpr double cityZoom = 12;

// Answers every tile request with a PNG of a street-map-like pale colour.
class TileServer : public QObject
{
public:
    TileServer()
    {
        QImage image(256, 256, QImage::Format_RGB32);
        image.fill(QColor(242, 239, 233));
        QBuffer buffer(&m_png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    m_buffers[socket] += socket->readAll();
                    while (m_buffers[socket].contains("\r\n\r\n")) {
                        m_buffers[socket].remove(0, m_buffers[socket].indexOf("\r\n\r\n") + 4);
                        socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n"
                                      "Cache-Control: max-age=86400\r\nContent-Length: " +
                                      QByteArray::number(m_png.size()) + "\r\n\r\n" + m_png);
                    }
                });
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    QString urlTemplate() const
    {
        return QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(m_server.serverPort());
    }

private:
    QTcpServer m_server;
    QByteArray m_png;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

TileServer* server = nullptr;

void fillStore()
{
    // A city of about 27 by 24 km, codes scattered evenly over it.
    QRandomGenerator random(42);
    ManagedObjectContext* context = AMCoreData::context();
    for (int i = 0; i < codeCount; ++i) {
        auto code = context->insert<Code>();
        code->setType(i % 4 == 3 ? QRCodeType::bar : QRCodeType::qr);
        code->setRawValue(i % 4 == 3 ? QStringLiteral("40063813%1").arg(i, 5, 10, QLatin1Char('0'))
                                     : QStringLiteral("https://example.org/item/%1").arg(i));
        code->setTimestamp(1.7e9 + i * 60);
        auto location = context->insert<Location>();
        location->setLat(cityCenter.latitude - 0.11 + random.generateDouble() * 0.22);
        location->setLon(cityCenter.longitude - 0.2 + random.generateDouble() * 0.4);
        location->setAddress(QStringLiteral("Straße %1, Berlin").arg(i));
        code->setLocation(location);
    }
    if (!context->save())
        qFatal("could not save the codes");
}

void waitForTiles(MapView* map)
{
    QElapsedTimer timer;
    timer.start();
    do {
        map->repaint();
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    } while (
        (map->tileLoader()->downloadsRunning() > 0 ||
         map->tileLoader()->tilesFromNetwork() + map->tileLoader()->tilesFromDiskCache() == 0) &&
        timer.elapsed() < 20000);
}

// The tab's screen (pins from the store) or an empty map, 800 × 600, over the city.
struct Map
{
    std::unique_ptr<QRMapVC> screen;
    MapView* map = nullptr;
};

std::map<std::pair<bool, bool>, Map>& maps()
{
    static std::map<std::pair<bool, bool>, Map> all;
    return all;
}

Map& mapOf(bool pins, bool tiles)
{
    Map& m = maps()[{pins, tiles}];
    if (!m.screen) {
        m.screen = std::make_unique<QRMapVC>();
        if (!pins)
            m.screen->setCode(std::make_shared<Code>()); // a code without a place: no pins
        m.screen->resize(800, 600);
        m.screen->show();
        m.screen->beginAppearanceTransition(true, false);
        m.screen->endAppearanceTransition();
        m.map = m.screen->mapView();
        // Let the layout show and size the map: a hidden map paints nothing.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        if (!m.map->isVisible() || m.map->width() != 800)
            qFatal("the map is not on screen");
        m.map->setTileServer(tiles ? server->urlTemplate() : QString());
        m.map->setTilesEnabled(tiles);
        // Both zoom levels' tiles and pin pictures are ready before timing.
        for (double zoom : {cityZoom + 1, cityZoom}) {
            m.map->setCenter(cityCenter, zoom);
            if (tiles)
                waitForTiles(m.map);
            m.map->repaint();
        }
    }
    return m;
}

void PanStep(benchmark::State& state)
{
    Map& m = mapOf(state.range(0) != 0, state.range(1) != 0);
    m.map->setCenter(cityCenter, cityZoom);
    int i = 0;
    for (auto _ : state) {
        // Back and forth, so the same tiles stay in view.
        const int step = i++;
        m.map->panBy(QPointF((step % 2) ? -12 : 12, (step % 4) < 2 ? 5 : -5));
        m.map->repaint();
    }
    state.counters["pins_drawn"] = double(m.map->visiblePins().size());
}
BENCHMARK(PanStep)
    ->ArgNames({"pins", "tiles"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

void ZoomStep(benchmark::State& state)
{
    Map& m = mapOf(state.range(0) != 0, state.range(1) != 0);
    m.map->setCenter(cityCenter, cityZoom);
    const QPointF middle(400, 300);
    int i = 0;
    for (auto _ : state) {
        m.map->zoomBy((i++ % 2) ? -1 : 1, middle, false);
        m.map->repaint();
    }
}
BENCHMARK(ZoomStep)
    ->ArgNames({"pins", "tiles"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

void ReloadAnnotations(benchmark::State& state)
{
    Map& m = mapOf(true, false);
    for (auto _ : state)
        m.screen->reloadAnnotations();
    state.counters["pins"] = double(m.map->annotations().size());
}
BENCHMARK(ReloadAnnotations)->Unit(benchmark::kMillisecond);

void FetchCodes(benchmark::State& state)
{
    for (auto _ : state) {
        auto codes = AMCoreData::fetch<Code>(AMCoreData::context());
        benchmark::DoNotOptimize(codes);
    }
}
BENCHMARK(FetchCodes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The store and the tile cache live in a folder of their own, never the user's.
    QTemporaryDir home;
    qputenv("GLIMMET_DATA_DIR", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
    QApplication app(argc, argv);
    Animator::setInstant(true);
    TileServer tiles;
    server = &tiles;
    fillStore();
    benchmark::Initialize(&argc, argv);
    const auto name = [](const char* step, int pins, int tiles) {
        return std::string(step) + "/pins:" + std::to_string(pins) +
               "/tiles:" + std::to_string(tiles);
    };
    RatioReporter reporter({
        {"pan step, plain ground: 10 000 pins / no pins", name("PanStep", 1, 0),
         name("PanStep", 0, 0), 2},
        {"zoom step, plain ground: 10 000 pins / no pins", name("ZoomStep", 1, 0),
         name("ZoomStep", 0, 0), 2},
        {"pan step, with tiles: 10 000 pins / no pins", name("PanStep", 1, 1),
         name("PanStep", 0, 1), 2},
        {"zoom step, with tiles: 10 000 pins / no pins", name("ZoomStep", 1, 1),
         name("ZoomStep", 0, 1), 2},
        {"reloadAnnotations / fetch of the same codes", "ReloadAnnotations", "FetchCodes", 0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The screens go before the application and the tile server they use.
    maps().clear();
    return 0;
}
