#pragma once

#include "core/vec3.h"

#include <QList>
#include <QPointF>

#include <optional>

namespace Corva {

// Point-in-ring helpers behind a lot's centre. A ring is a closed list of points: the last
// point's edge ends at the first. Tolerances are absolute metres-scale values (1e-9) chosen
// for project-grid coordinates; they are not scaled by edge length.

// T lies on an edge A→B when |e×d| <= 1e-9 and -1e-9 <= e·d <= |e|² + 1e-9 (e = B−A, d = T−A).
bool pointOnRingBoundary(const QPointF& t, const QList<QPointF>& ring);

// Crossing-number (even-odd) test.
bool pointInRing(const QPointF& t, const QList<QPointF>& ring);

// Horizontal scanlines from a height kept away from vertex heights, then up to 12 steps of
// 1/24 of the height either way; the widest inside span of the first line that has one gives
// its midpoint (ties in width go to the midpoint nearest `referenceX`, then the leftmost).
std::optional<Vec3> scanlineInteriorPoint(const QList<QPointF>& ring, double referenceX);

// An interior point of a closed point list: its centroid when strictly inside, else a
// scanline hit, else the centroid, bounding-box centre or mean, whichever lies on or inside.
Vec3 safeInteriorPoint(const QList<QPointF>& ring);

} // namespace Corva
