#pragma once

// Polyline thinning for drawing at a coarse zoom and for long freehand traces: a radial
// pre-filter at half the tolerance, then Douglas–Peucker with an explicit stack (no recursion
// depth to exhaust on long lines). World units throughout.

#include <QList>
#include <QPainterPath>
#include <QPointF>

namespace Corva {

// Points of the line kept within `tolerance` of it, in input order; the input itself for a
// tolerance ≤ 1e-9 or fewer than three points. The first and last points are always kept.
QList<QPointF> simplifyPolylineDouglasPeucker(const QList<QPointF>& points, double tolerance);
// Move to the first point, a line to each further one; empty for fewer than two points.
QPainterPath pathFromWorldPolyline(const QList<QPointF>& points);

} // namespace Corva
