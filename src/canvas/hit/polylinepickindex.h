#pragma once

// Box index of the polylines for picking: each polyline's world bounds (arcs included) in the
// program's R-tree, rebuilt whole when the list or its revision changes. Polylines with fewer
// than two points stay out. GUI thread only.

#include "core/rtree.h"

#include <QList>
#include <QRectF>

#include <cstdint>

namespace Corva {

struct PolylineData;

class PolylinePickIndex
{
public:
    void markDirty() { m_dirty = true; }
    void rebuildIfNeeded(const QList<PolylineData>* polylines, std::uint64_t revision);
    // Indices whose bounds meet the rectangle (boundary included), ascending.
    QList<int> query(const QRectF& worldRect) const;

private:
    RTree<int, double, 2> m_tree;
    const QList<PolylineData>* m_list = nullptr;
    std::uint64_t m_revision = 0;
    bool m_dirty = true;
};

// World bounds of a polyline's points and its arc sides.
QRectF polylineWorldBounds(const PolylineData& polyline);

} // namespace Corva
