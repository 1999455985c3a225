#pragma once

#include <QHashFunctions>
#include <QString>

// One tile of a slippy map: zoom level and column and row at that level.
struct MapTileKey
{
    int z = 0;
    int x = 0;
    int y = 0;

    friend bool operator==(const MapTileKey&, const MapTileKey&) = default;
    friend size_t qHash(const MapTileKey& key, size_t seed = 0)
    {
        return qHashMulti(seed, key.z, key.x, key.y);
    }
    // The tile's address from a template with {z}, {x} and {y}.
    QString url(QString urlTemplate) const
    {
        return urlTemplate.replace(QLatin1String("{z}"), QString::number(z))
            .replace(QLatin1String("{x}"), QString::number(x))
            .replace(QLatin1String("{y}"), QString::number(y));
    }
};
