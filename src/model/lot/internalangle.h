#pragma once

#include "core/vec3.h"
#include "core/vertex.h"

#include <QList>

namespace Corva {

// Stand-ins for the neighbours of vertex i when the angle at i is measured. Across a straight
// side they are the neighbouring vertices; across an arc side they are points one chord
// length from vertex i along the arc's tangent at i, so the angle is the one between the
// tangents. (0, 0, 0) when i is out of range or the list has fewer than 2 vertices.
Vec3 effectivePrevForInternalAngle(const QList<Vertex>& vertices, qsizetype i);
Vec3 effectiveNextForInternalAngle(const QList<Vertex>& vertices, qsizetype i);

// Internal angle at vertex i in degrees: below 180 at convex corners and above 180 at reflex
// corners, whichever way the ring runs (`ccw` is the ring's orientation). 0 when a
// neighbour coincides with the vertex.
double internalAngleDegrees(const QList<Vertex>& vertices, qsizetype i, bool ccw);

} // namespace Corva
