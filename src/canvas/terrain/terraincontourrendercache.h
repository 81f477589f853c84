#pragma once

// The render cache of the terrain contour pass: per contour line its world bounds (grown by
// half a unit), an R-tree of those bounds, and up to six world paths, one per level of detail
// (0 exact, then Douglas–Peucker at 0.04, 0.12, 0.35, 0.8 and 1.6 world units), built on first
// use. Rebuilt lazily after the contour set changed. GUI thread only: it is filled from const
// readers without a lock.

#include "core/rtree.h"
#include "model/maps/terrain/terraincontourset.h"

#include <QList>
#include <QPainterPath>
#include <QRectF>

#include <array>

namespace Corva {

struct TerrainContourRenderCacheEntry
{
    QRectF bounds;
    bool valid = false;
    bool major = false;
    double elevation = 0.0;
    int pointCount = 0;
    std::array<QPainterPath, 6> lodPaths;
    std::array<bool, 6> lodBuilt{};
};

// The simplification tolerance of a level (clamped to 0..5), in world units.
double terrainContourLodToleranceWorld(int level);
// The level for a scale in pixels per world unit: by the world size of one pixel.
int terrainContourLodLevel(double scale);

class TerrainContourRenderCache
{
public:
    void markDirty();
    bool dirty() const { return m_dirty; }
    void rebuildIfNeeded(const TerrainContourSet* set);
    // Indices of the lines whose bounds meet the rectangle (unsorted).
    QList<int> query(const QRectF& worldRect) const;
    const TerrainContourRenderCacheEntry* entry(int index) const;
    // The line's path at a level, or null for an invalid line or an empty path.
    const QPainterPath* worldPathForLod(const TerrainContourSet* set, int index, int lod);
    QRectF bounds() const { return m_bounds; }
    double minElevation() const { return m_minElevation; }
    double maxElevation() const { return m_maxElevation; }

private:
    QList<TerrainContourRenderCacheEntry> m_entries;
    RTree<int, double, 2, double, 8, 4> m_tree;
    QRectF m_bounds;
    double m_minElevation = 0.0;
    double m_maxElevation = 1.0;
    bool m_dirty = true;
};

} // namespace Corva
