/*
 * Groups points greedily in their given order, separately for each zoom level, so the order
 * decides which pins lead. Levels are built on first request through build() and cached; new
 * points or another pin size discard them all. References returned by clusters() and clusterOf()
 * point into that cache, so their contents last only until such a reset.
 */
#include "Kit/Map/MapClusterer.h"

#include <QHash>
#include <algorithm>
#include <cmath>

MapClusterer::MapClusterer(int separateLevel)
    : m_separateLevel(separateLevel)
    , m_levels(size_t(separateLevel) + 1)
{}

void MapClusterer::setPoints(std::vector<QPointF> world)
{
    m_points = std::move(world);
    for (Level& level : m_levels)
        level = Level{};
}

void MapClusterer::setPinSize(const QSizeF& size)
{
    if (size == m_pinSize)
        return;
    m_pinSize = size;
    for (Level& level : m_levels)
        level = Level{};
}

const std::vector<MapClusterer::Cluster>& MapClusterer::clusters(int level)
{
    return build(level).clusters;
}

const std::vector<int>& MapClusterer::clusterOf(int level)
{
    return build(level).clusterOf;
}

MapClusterer::Level& MapClusterer::build(int levelIndex)
{
    // Levels outside the range share the slot of the nearest end.
    Level& level = m_levels[size_t(std::clamp(levelIndex, 0, m_separateLevel))];
    if (level.built)
        return level;
    level.built = true;
    const size_t count = m_points.size();
    level.clusterOf.assign(count, -1);
    level.clusters.clear();
    if (levelIndex >= m_separateLevel) {
        level.clusters.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            level.clusterOf[i] = int(i);
            level.clusters.push_back(Cluster{m_points[i], {int(i)}});
        }
        return level;
    }
    // A grid of pin-sized cells: an overlapping leader can only be in the 3 × 3 cells around.
    const double scale = 256.0 * std::exp2(levelIndex);
    const double w = m_pinSize.width(), h = m_pinSize.height();
    QHash<quint64, std::vector<int>> grid;
    grid.reserve(qsizetype(std::min<size_t>(count, 1 << 16)));
    // Packs both cell numbers into one key, 32 bits each; the casts keep a negative cell, as next
    // to the edge, from spilling into the other half.
    const auto cellKey = [](qint64 cx, qint64 cy) {
        return (quint64(quint32(qint32(cx))) << 32) | quint32(qint32(cy));
    };
    for (size_t i = 0; i < count; ++i) {
        const double px = m_points[i].x() * scale, py = m_points[i].y() * scale;
        const qint64 cx = qint64(std::floor(px / w)), cy = qint64(std::floor(py / h));
        int found = -1;
        for (qint64 dy = -1; dy <= 1 && found < 0; ++dy) {
            for (qint64 dx = -1; dx <= 1 && found < 0; ++dx) {
                const auto cell = grid.constFind(cellKey(cx + dx, cy + dy));
                if (cell == grid.cend())
                    continue;
                for (int c : *cell) {
                    const QPointF& lead = level.clusters[size_t(c)].world;
                    // Strictly less: pins exactly one width apart only touch and stay separate.
                    if (std::abs(lead.x() * scale - px) < w &&
                        std::abs(lead.y() * scale - py) < h) {
                        found = c;
                        break;
                    }
                }
            }
        }
        if (found < 0) {
            found = int(level.clusters.size());
            level.clusters.push_back(Cluster{m_points[i], {}});
            // Only leaders enter the grid, so a pin never joins through another member that merely
            // happens to be near.
            grid[cellKey(cx, cy)].push_back(found);
        }
        level.clusters[size_t(found)].members.push_back(int(i));
        level.clusterOf[i] = found;
    }
    return level;
}

int MapClusterer::levelSeparating(const std::vector<int>& members, int level)
{
    // A single point has nothing to part, so the answer is just one level deeper, up to the limit.
    if (members.size() < 2)
        return std::min(level + 1, m_separateLevel);
    for (int next = level + 1; next < m_separateLevel; ++next) {
        const std::vector<int>& of = clusterOf(next);
        const int first = of[size_t(members.front())];
        // Comparing with the first member is enough: groups 4, 4, 7 differ at the third, and this
        // level is the answer.
        for (int m : members) {
            if (of[size_t(m)] != first)
                return next;
        }
    }
    return m_separateLevel;
}
