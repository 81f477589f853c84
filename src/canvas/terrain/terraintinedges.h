#pragma once

// The triangulated terrain surface as the canvas draws and picks it: its unique edges, and
// the nearest edge and vertex to a point. World coordinates.

#include "model/maps/terrain/terraintinsurface.h"

#include <QList>
#include <QPointF>

#include <cstdint>

namespace Corva {

// Sorted unique edge keys: the smaller vertex index in the upper 32 bits, the larger in the
// lower. Triangles with an index outside the vertex list give none.
QList<std::uint64_t> buildTinUniqueEdges(const TerrainTinSurface& tin);

struct TinEdgeHit
{
    int vertexA = -1;
    int vertexB = -1;
    QPointF point;
    double distance = 1e18;
};

// The nearest edge among those whose box grown by `tolerance` holds the point; edges in
// triangle order a→b, b→c, c→a, a strictly nearer one wins. The distance is not compared with
// the tolerance.
TinEdgeHit closestTinEdge(const TerrainTinSurface& tin, const QPointF& point, double tolerance);
// The nearest vertex used by a triangle, or −1; `distance` gets 1e18 first, then the distance.
int closestTinVertex(const TerrainTinSurface& tin, const QPointF& point, double* distance);

} // namespace Corva
