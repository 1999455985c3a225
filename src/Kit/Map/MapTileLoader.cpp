/*
 * Downloads, decodes and keeps tile pictures for several maps that share one download limit.
 * request() replaces the waiting keys, startNext() turns them into network requests while a slot
 * is free, and finished() stores the picture or the time of the failure, emits a signal and hands
 * the slot on. The count of running downloads and the list of loaders are shared by all instances
 * without a lock, so all loaders must live in one thread.
 */
#include "Kit/Map/MapTileLoader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>

namespace {

// Decoded tiles kept for redrawing: about 50 MB of 256-pixel tiles.
constexpr int memoryTiles = 200;
// A tile that failed is not asked again for this long.
constexpr qint64 retryAfterMs = 30000;
constexpr qint64 diskCacheBytes = 200LL * 1024 * 1024;

// The download limit holds for the whole application, however many maps are open.
int runningEverywhere = 0;
// The live loaders in order of creation. The constructor adds and the destructor removes, so
// startWaiting() meets no dangling pointer.
QList<MapTileLoader*>& loaders()
{
    static QList<MapTileLoader*> all;
    return all;
}

} // namespace

MapTileLoader::MapTileLoader(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_memory(memoryTiles)
{
    auto* cache = new QNetworkDiskCache(m_network);
    cache->setCacheDirectory(cacheDirectory());
    cache->setMaximumCacheSize(diskCacheBytes);
    m_network->setCache(cache);
    loaders().append(this);
}

MapTileLoader::~MapTileLoader()
{
    loaders().removeAll(this);
    for (QNetworkReply* reply : std::as_const(m_running)) {
        // abort() emits finished() at once. Still connected, that would change m_running in the
        // middle of this loop and count the slot down twice.
        reply->disconnect(this);
        reply->abort();
        --runningEverywhere;
    }
    startWaiting();
}

void MapTileLoader::setUrlTemplate(const QString& urlTemplate)
{
    if (urlTemplate == m_urlTemplate)
        return;
    m_urlTemplate = urlTemplate;
    m_memory.clear();
    m_failedAt.clear();
    m_queue.clear();
}

void MapTileLoader::setDownloadsEnabled(bool enabled)
{
    if (enabled == m_downloadsEnabled)
        return;
    m_downloadsEnabled = enabled;
    // Tiles that failed while offline may come now.
    m_failedAt.clear();
}

QByteArray MapTileLoader::userAgent()
{
    return QByteArrayLiteral("Glimmet/" GLIMMET_VERSION " (+https://glimmet.app)");
}

QString MapTileLoader::cacheDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/Glimmet/tiles");
}

qint64 MapTileLoader::now()
{
    // Started by the first call, so a value compares only with others from now(), not with the
    // time of day.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

QImage MapTileLoader::tile(const MapTileKey& key, qint64* arrivedMs) const
{
    const Entry* entry = m_memory.object(key);
    if (!entry)
        return {};
    if (arrivedMs)
        *arrivedMs = entry->arrivedMs;
    return entry->image;
}

bool MapTileLoader::isPending(const MapTileKey& key) const
{
    return m_running.contains(key) || m_queue.contains(key);
}

void MapTileLoader::request(const QList<MapTileKey>& keys)
{
    // Cleared before the template is checked, so an empty list or an empty template also drops
    // what was waiting.
    m_queue.clear();
    if (m_urlTemplate.isEmpty())
        return;
    const qint64 time = now();
    for (const MapTileKey& key : keys) {
        if (m_memory.contains(key) || m_running.contains(key))
            continue;
        const auto failed = m_failedAt.constFind(key);
        // At 29,999 ms after a failure the tile is still passed over; at 30,000 it is queued
        // again.
        if (failed != m_failedAt.cend() && time - *failed < retryAfterMs)
            continue;
        m_queue.append(key);
    }
    startNext();
}

void MapTileLoader::startNext()
{
    while (runningEverywhere < maxConcurrentDownloads && !m_queue.isEmpty()) {
        const MapTileKey key = m_queue.takeFirst();
        QNetworkRequest request{QUrl(key.url(m_urlTemplate))};
        request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
        // The server's expiry decides whether the disk copy is still good; offline, only
        // the disk copy is used.
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             m_downloadsEnabled ? QNetworkRequest::PreferNetwork
                                                : QNetworkRequest::AlwaysCache);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, true);
        // After 15 seconds without data the reply ends with an error, so a stalled server gives
        // its slot back.
        request.setTransferTimeout(15000);
        QNetworkReply* reply = m_network->get(request);
        m_running.insert(key, reply);
        ++runningEverywhere;
        m_peakRunning = std::max(m_peakRunning, int(m_running.size()));
        connect(reply, &QNetworkReply::finished, this,
                [this, reply, key] { finished(reply, key); });
    }
}

void MapTileLoader::finished(QNetworkReply* reply, const MapTileKey& key)
{
    m_running.remove(key);
    --runningEverywhere;
    // Not deleted directly, because this runs inside the reply's own signal.
    reply->deleteLater();
    QImage image;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means the reply carries no HTTP status. A network error, a cache miss with
    // downloads off and data that does not decode all leave the image null and count as failures.
    if (reply->error() == QNetworkReply::NoError && (status == 0 || status == 200))
        image = QImage::fromData(reply->readAll());
    if (image.isNull()) {
        ++m_failures;
        m_failedAt.insert(key, now());
        emit tileFailed(key);
    } else {
        if (reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool())
            ++m_fromCache;
        else
            ++m_fromNetwork;
        m_failedAt.remove(key);
        // The cache owns the entry. Each one costs 1 by default, so the cache's limit is a number
        // of tiles.
        m_memory.insert(
            key, new Entry{image.convertToFormat(QImage::Format_ARGB32_Premultiplied), now()});
        emit tileArrived(key);
    }
    startNext();
    startWaiting();
}

void MapTileLoader::startWaiting()
{
    // A free slot goes to the other maps' waiting tiles too.
    const QList<MapTileLoader*> all = loaders();
    for (MapTileLoader* loader : all) {
        if (runningEverywhere >= maxConcurrentDownloads)
            break;
        loader->startNext();
    }
}
