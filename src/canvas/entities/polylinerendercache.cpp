#include "canvas/entities/polylinerendercache.h"

#include "cad/kit/polyline/polylineannotations.h"
#include "canvas/canvasgeometry.h"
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
    QRectF b;
    if (!pts.isEmpty()) {
        double x0 = pts.first().x(), x1 = x0, y0 = pts.first().y(), y1 = y0;
        for (const QPointF& p : pts) {
            x0 = std::min(x0, p.x());
            x1 = std::max(x1, p.x());
            y0 = std::min(y0, p.y());
            y1 = std::max(y1, p.y());
        }
        b = QRectF(QPointF(x0, y0), QPointF(x1, y1));
    }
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
        const QRectF& b = m_entries[i].bounds;
        const double lo[2] = {b.left(), b.top()};
        const double hi[2] = {b.right(), b.bottom()};
        m_index->Insert(lo, hi, i);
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
    QList<int> out;
    if (!m_index)
        return out;
    const QRectF r = worldRect.normalized();
    const double lo[2] = {r.left(), r.top()};
    const double hi[2] = {r.right(), r.bottom()};
    m_index->Search(lo, hi, [&](int id) {
        out.append(id);
        return true;
    });
    return out;
}

} // namespace Corva
