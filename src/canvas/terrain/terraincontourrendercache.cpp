#include "canvas/terrain/terraincontourrendercache.h"

#include "canvas/terrain/polylinesimplify.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corva {

double terrainContourLodToleranceWorld(int level)
{
    static constexpr double kToleranceByLevel[6] = {0.0, 0.04, 0.12, 0.35, 0.8, 1.6};
    return kToleranceByLevel[std::clamp(level, 0, 5)];
}

int terrainContourLodLevel(double scale)
{
    const double m = 1.0 / std::max(scale, 1e-9);
    if (m <= 0.1)
        return 0;
    if (m <= 0.25)
        return 1;
    if (m <= 0.6)
        return 2;
    if (m <= 1.25)
        return 3;
    if (m <= 2.5)
        return 4;
    return 5;
}

void TerrainContourRenderCache::markDirty()
{
    m_dirty = true;
    m_bounds = QRectF();
    m_minElevation = 0.0;
    m_maxElevation = 1.0;
}

void TerrainContourRenderCache::rebuildIfNeeded(const TerrainContourSet* set)
{
    if (!m_dirty)
        return;
    m_tree.RemoveAll();
    m_entries.clear();
    m_bounds = QRectF();
    m_minElevation = 0.0;
    m_maxElevation = 1.0;
    m_dirty = false;
    if (!set || set->lines.isEmpty())
        return;
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    m_entries.resize(set->lines.size());
    for (qsizetype i = 0; i < set->lines.size(); ++i) {
        const TerrainContourLine& line = set->lines.at(i);
        TerrainContourRenderCacheEntry& e = m_entries[i];
        e.major = line.major;
        e.elevation = line.elevation;
        e.pointCount = static_cast<int>(line.points.size());
        if (line.points.size() < 2)
            continue;
        double x0 = line.points.first().x(), x1 = x0, y0 = line.points.first().y(), y1 = y0;
        for (const QPointF& p : line.points) {
            x0 = std::min(x0, p.x());
            x1 = std::max(x1, p.x());
            y0 = std::min(y0, p.y());
            y1 = std::max(y1, p.y());
        }
        // Non-finite coordinates make the box non-finite: such a line never enters the tree.
        if (!(x1 - x0 > 0.0) || !(y1 - y0 > 0.0) || !std::isfinite(x1 - x0) || !std::isfinite(y1 - y0))
            continue;
        e.bounds = QRectF(QPointF(x0, y0), QPointF(x1, y1)).adjusted(-0.5, -0.5, 0.5, 0.5);
        e.valid = true;
        const double lo2[2] = {e.bounds.left(), e.bounds.top()};
        const double hi2[2] = {e.bounds.right(), e.bounds.bottom()};
        m_tree.Insert(lo2, hi2, static_cast<int>(i));
        m_bounds = m_bounds.isNull() ? e.bounds : m_bounds.united(e.bounds);
        if (std::isfinite(line.elevation)) {
            lo = std::min(lo, line.elevation);
            hi = std::max(hi, line.elevation);
        }
    }
    if (std::isfinite(lo) && std::isfinite(hi) && lo < hi) {
        m_minElevation = lo;
        m_maxElevation = hi;
    }
}

QList<int> TerrainContourRenderCache::query(const QRectF& worldRect) const
{
    QList<int> hits;
    if (m_entries.isEmpty())
        return hits;
    const QRectF r = worldRect.normalized();
    const double lo[2] = {r.left(), r.top()};
    const double hi[2] = {r.right(), r.bottom()};
    m_tree.Search(lo, hi, [&](int id) {
        hits.append(id);
        return true;
    });
    return hits;
}

const TerrainContourRenderCacheEntry* TerrainContourRenderCache::entry(int index) const
{
    return index >= 0 && index < m_entries.size() ? &m_entries.at(index) : nullptr;
}

const QPainterPath* TerrainContourRenderCache::worldPathForLod(const TerrainContourSet* set, int index, int lod)
{
    rebuildIfNeeded(set);
    if (index < 0 || !set || index >= set->lines.size() || index >= m_entries.size() || !m_entries[index].valid)
        return nullptr;
    TerrainContourRenderCacheEntry& e = m_entries[index];
    const int level = std::clamp(lod, 0, 5);
    if (!e.lodBuilt[level]) {
        const QList<QPointF>& points = set->lines.at(index).points;
        e.lodPaths[level] = level <= 0 ? pathFromWorldPolyline(points)
                                       : pathFromWorldPolyline(simplifyPolylineDouglasPeucker(
                                             points, terrainContourLodToleranceWorld(level)));
        e.lodBuilt[level] = true;
    }
    return e.lodPaths[level].isEmpty() ? nullptr : &e.lodPaths[level];
}

} // namespace Corva
