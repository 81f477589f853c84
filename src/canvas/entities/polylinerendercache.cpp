#include "canvas/entities/polylinerendercache.h"

#include "cad/kit/polyline/polylineannotations.h"
#include "canvas/canvasgeometry.h"
#include "canvas/entities/canvasrtree.h"
#include "model/entities/polylinedata.h"

#include <algorithm>

namespace Corva {

bool polylinePointsClosed(const PolylineData& polyline)
{
    if (polyline.points.size() < 4)
        return false;
    const Vec3& a = polyline.points.first();
    const Vec3& b = polyline.points.last();
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz <= 1e-12;
}

PolylineRenderCacheEntry polylineRenderCacheEntry(const PolylineData& pl, double vertexCircleRadius)
{
    PolylineRenderCacheEntry e;
    if (!pl.is_visible || pl.points.size() < 2)
        return e;
    bool arcs = false;
    if (pl.bulges.size() == pl.points.size())
        for (int i = 0; i + 1 < pl.bulges.size() && !arcs; ++i)
            arcs = std::abs(pl.bulges[i]) > 1e-10;
    QList<QPointF> pts;
    if (arcs) {
        pts = sampledWorldPathPoints(pl.vertexChain(), false);
    } else {
        pts.reserve(pl.points.size());
        for (const Vec3& p : pl.points)
            pts.append(QPointF(p.x, p.y));
    }
    QRectF b = pointListBounds(pts);
    const double m = std::max({pl.stroke_width, 0.5, vertexCircleRadius, 0.0});
    b.adjust(-m, -m, m, m);
    if (!pl.label_offsets.isEmpty()) {
        const QRectF ext = PolylineAnnotations::manualOffsetsExtent(pl.label_offsets);
        b = QRectF(b.x() + ext.left(), b.y() + ext.top(), b.width() + ext.width(), b.height() + ext.height());
    }
    e.bounds = b;
    e.valid = true;
    e.closed = polylinePointsClosed(pl);
    return e;
}

void PolylineRenderCache::rebuildIfNeeded(const QList<PolylineData>* polylines, double vertexCircleRadius)
{
    if (!m_dirty)
        return;
    m_entries.clear();
    m_index = std::make_unique<Index>();
    m_dirty = false;
    if (!polylines || polylines->isEmpty())
        return;
    m_entries.resize(polylines->size());
    for (int i = 0; i < polylines->size(); ++i) {
        m_entries[i] = polylineRenderCacheEntry(polylines->at(i), vertexCircleRadius);
        if (!m_entries[i].valid)
            continue;
        insertWorldRect(*m_index, m_entries[i].bounds, i);
    }
}

const PolylineRenderCacheEntry* PolylineRenderCache::entry(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    return &m_entries[index];
}

QList<int> PolylineRenderCache::query(const QRectF& worldRect) const
{
    if (!m_index)
        return {};
    return queryWorldRect(*m_index, worldRect);
}

} // namespace Corva
