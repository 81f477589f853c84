#pragma once

// Level of detail of long polylines (contours, imported survey lines): an iterative
// Douglas-Peucker simplification that keeps only the points farther than the tolerance from the
// chord of their span. Its work is bounded by 64·n point visits: once that budget is spent the
// remaining spans keep all their points, so a pathological line costs linear time and loses
// nothing. Works in any coordinates (the canvas passes world points and a world tolerance).
// Pure function: any thread.

#include <QList>
#include <QPainterPath>
#include <QPointF>

namespace Corva::CanvasPolylineLod {

// Indices of the kept points, ascending (first and last always kept; a closed line reduced to
// fewer than 3 points keeps them all).
QList<int> keptIndices(const QList<QPointF>& points, bool closed, double tolerance);

// Path through the kept points, closed when `closed`.
QPainterPath path(const QList<QPointF>& points, bool closed, double tolerance);

} // namespace Corva::CanvasPolylineLod
