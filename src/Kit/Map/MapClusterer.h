#pragma once

#include <QPointF>
#include <QSizeF>
#include <vector>

// Groups pins that would overlap. At each integer zoom a pin joins the first group whose
// leading pin its picture would overlap (boxes of `pinSize` pixels closer than their size
// on both axes); otherwise it leads a group of its own. Leading pins never overlap one
// another, at that zoom or any deeper fractional zoom before the next level. Groups are
// worked out per level on first use and kept until the points change.
class MapClusterer
{
public:
    struct Cluster
    {
        QPointF world;            // where the leading pin stands (world fractions)
        std::vector<int> members; // indices into the points, the leading pin first
    };

    // At and beyond this level every pin stands alone (no deeper zoom could part them).
    explicit MapClusterer(int separateLevel = 19);

    void setPoints(std::vector<QPointF> world);
    const std::vector<QPointF>& points() const { return m_points; }
    QSizeF pinSize() const { return m_pinSize; }
    void setPinSize(const QSizeF& size);

    const std::vector<Cluster>& clusters(int level);
    // The group of each point at a level.
    const std::vector<int>& clusterOf(int level);
    // The first level above `level` at which the given points are no longer all in one
    // group (separateLevel at the latest).
    int levelSeparating(const std::vector<int>& members, int level);

private:
    struct Level
    {
        bool built = false;
        std::vector<Cluster> clusters;
        std::vector<int> clusterOf;
    };
    Level& build(int level);

    int m_separateLevel;
    std::vector<QPointF> m_points;
    QSizeF m_pinSize{42, 42};
    std::vector<Level> m_levels;
};
