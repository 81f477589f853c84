#pragma once

// Padded world bounds of the project's polylines in an R-tree, for the polyline pass, its hit
// tests, box selection and the offset tool. The padding covers the stroke, the vertex circles
// and every manual label offset, so a label dragged away from its polyline is still found.
// Rebuilt on the GUI thread when dirty; not tied to the zoom.

#include "core/rtree.h"

#include <QList>
#include <QRectF>

#include <memory>

namespace Corva {

struct PolylineData;

struct PolylineRenderCacheEntry
{
    QRectF bounds;
    bool valid = false;
    bool closed = false;
};

// Entry of one polyline: invalid when hidden or with fewer than 2 points.
PolylineRenderCacheEntry polylineRenderCacheEntry(const PolylineData& polyline, double vertexCircleRadius);
// At least 4 points and the last repeats the first (squared 3-D distance ≤ 1e-12).
bool polylinePointsClosed(const PolylineData& polyline);

class PolylineRenderCache
{
public:
    using Index = RTree<int, double, 2, double, 8, 4>;
    void markDirty() { m_dirty = true; }
    bool dirty() const { return m_dirty; }
    void rebuildIfNeeded(const QList<PolylineData>* polylines, double vertexCircleRadius);
    const PolylineRenderCacheEntry* entry(int index) const;
    // Indices whose padded bounds meet the rectangle, in tree order.
    QList<int> query(const QRectF& worldRect) const;

private:
    QList<PolylineRenderCacheEntry> m_entries;
    std::unique_ptr<Index> m_index;
    bool m_dirty = true;
};

} // namespace Corva
