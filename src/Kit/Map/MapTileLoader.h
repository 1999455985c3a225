#pragma once

#include "Kit/Map/MapTileKey.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches map tiles politely: a User-Agent naming Glimmet and its version, at most two
// downloads at a time in the whole application, and a disk cache under the user's cache folder that
// keeps each tile as long as the server allows. Decoded tiles stay in memory for redrawing. With
// downloads off, tiles already in the disk cache are still shown and nothing goes to the network.
class MapTileLoader : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxConcurrentDownloads = 2;

    explicit MapTileLoader(QObject* parent = nullptr);
    ~MapTileLoader() override;

    QString urlTemplate() const { return m_urlTemplate; }
    void setUrlTemplate(const QString& urlTemplate);
    bool downloadsEnabled() const { return m_downloadsEnabled; }
    void setDownloadsEnabled(bool enabled);

    // "Glimmet/<version> (+<web page>)".
    static QByteArray userAgent();
    // $XDG_CACHE_HOME/Glimmet/tiles.
    static QString cacheDirectory();

    // A decoded tile when it is in memory, else null. `arrivedMs` gets the moment it came
    // (a monotonic clock, see now()), for fading in.
    QImage tile(const MapTileKey& key, qint64* arrivedMs = nullptr) const;
    // The tiles wanted now, most important first. Replaces what was waiting; downloads
    // already running go on. Tiles in memory, or failed a moment ago, are not asked again.
    void request(const QList<MapTileKey>& keys);

    static qint64 now();

    // For tests and diagnostics.
    int downloadsRunning() const { return int(m_running.size()); }
    int peakDownloads() const { return m_peakRunning; }
    int tilesFromDiskCache() const { return m_fromCache; }
    int tilesFromNetwork() const { return m_fromNetwork; }
    int failures() const { return m_failures; }
    bool isPending(const MapTileKey& key) const;

signals:
    void tileArrived(const MapTileKey& key);
    void tileFailed(const MapTileKey& key);

private:
    struct Entry
    {
        QImage image;
        qint64 arrivedMs = 0;
    };

    void startNext();
    static void startWaiting();
    void finished(QNetworkReply* reply, const MapTileKey& key);

    QNetworkAccessManager* m_network;
    QString m_urlTemplate;
    bool m_downloadsEnabled = true;
    QCache<MapTileKey, Entry> m_memory;
    QList<MapTileKey> m_queue;
    QHash<MapTileKey, QNetworkReply*> m_running;
    QHash<MapTileKey, qint64> m_failedAt;
    int m_peakRunning = 0;
    int m_fromCache = 0;
    int m_fromNetwork = 0;
    int m_failures = 0;
};
