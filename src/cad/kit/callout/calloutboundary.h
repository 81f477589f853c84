#pragma once

#include "core/vertex.h"

#include <QList>
#include <QPointF>

#include <limits>
#include <optional>

// Geometry of lot and shape rings that the callout planners share. Segment i runs from vertex
// i to vertex i + 1 (the last back to vertex 0); its bulge is that of vertex i.
namespace Corva::LotCentralCallout {

struct SegmentParameter
{
    int segment = -1;
    double t = 0.5;
    QPointF point;
    double distance = std::numeric_limits<double>::max();
};

// The ring's vertices with every arc sampled (32 steps a quarter turn, at least 8 an arc);
// the first vertex is not repeated at the end.
QList<QPointF> sampleBoundary(const QList<Vertex>& ring);
// The point at fraction `t` (clamped to 0..1) of segment `segment`; arcs by equal angle.
std::optional<QPointF> segmentPointAt(const QList<Vertex>& ring, int segment, double t);
// Nearest point of the closed polyline through `points`; `point` itself for an empty list.
QPointF nearestBoundaryPoint(const QList<QPointF>& points, const QPointF& point);
// Nearest segment, fraction, point and distance of the ring to `point`.
SegmentParameter nearestSegmentParameter(const QList<Vertex>& ring, const QPointF& point);

} // namespace Corva::LotCentralCallout
