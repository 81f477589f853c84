#pragma once

// The safe interior point of a lot ring: a point to hang labels on that lies inside the lot,
// also for concave (U- or L-shaped) lots whose area centroid falls outside them.
//
// Method: the area centroid when it lies strictly inside; else horizontal scanline probes at
// the middle height of the ring (between the vertex heights nearest the middle, so the line
// avoids vertices) and then 12 steps of height/24 below and above it, each taking the midpoint
// of the widest span; else the centroid or the box centre when on the ring; else the vertex
// mean. Positions only; bulges matter only for the centroid test, which then runs on the
// sampled arcs. Pure functions: any thread.

#include "core/vertex.h"

#include <QList>
#include <QPointF>

namespace Corva {

QPointF safeInteriorPoint(const QList<Vertex>& ring);

} // namespace Corva
