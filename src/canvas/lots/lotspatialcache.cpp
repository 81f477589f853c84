#include "canvas/lots/lotspatialcache.h"

#include "canvas/canvasgeometry.h"
#include "model/lot/lot.h"
#include "model/lot/lotinteriorpoint.h"

#include <limits>

namespace Corva {

LotSpatialCacheEntry lotSpatialCacheEntry(const Lot& lot)
{
    LotSpatialCacheEntry e;
    if (lot.vertices.isEmpty())
        return e;
    e.bounds = vertexChainWorldBounds(lot.vertices, true);
    QPointF sum;
    QList<QPointF> raw;
    raw.reserve(lot.vertices.size());
    for (const Vertex& v : lot.vertices) {
        sum += QPointF(v.pos.x, v.pos.y);
        raw.append(QPointF(v.pos.x, v.pos.y));
    }
    e.vertexMean = sum / lot.vertices.size();
    e.centroid = polygonCentroidPoint(lot.vertices);
    e.outline = sampledWorldPathPoints(lot.vertices, true, 0.01, 1024);
    if (e.outline.isEmpty())
        e.outline = raw;
    const Vec3 p = safeInteriorPoint(raw);
    e.interiorPoint = QPointF(p.x, p.y);
    return e;
}

void LotSpatialCache::rebuildIfNeeded(const QList<Lot>* lots)
{
    if (!m_dirty)
        return;
    m_dirty = false;
    m_entries.clear();
    m_index.reset();
    if (!lots || lots->isEmpty())
        return;
    m_entries.reserve(lots->size());
    QList<BoxHashGrid::Box> boxes;
    boxes.reserve(lots->size());
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    for (const Lot& lot : *lots) {
        m_entries.append(lotSpatialCacheEntry(lot));
        const QRectF& b = m_entries.last().bounds;
        // A lot without vertices never enters the index (non-finite boxes are never found).
        if (lot.vertices.isEmpty())
            boxes.append({kNaN, kNaN, kNaN, kNaN});
        else
            boxes.append({b.left(), b.top(), b.left() + b.width(), b.top() + b.height()});
    }
    m_index = std::make_unique<BoxHashGrid>(boxes);
}

QList<int> LotSpatialCache::query(const QRectF& worldRect) const
{
    if (!m_index)
        return {};
    const QRectF r = worldRect.normalized();
    return m_index->query({r.left(), r.top(), r.right(), r.bottom()});
}

} // namespace Corva
