#pragma once

#include "core/vec3.h"

#include <QList>
#include <QPainterPath>
#include <QRectF>

// Moving between point polygons (plan coordinates, z ignored) and painter paths, measuring
// a path's area and cutting it with half planes: the steps of the target-area lot splitter.
namespace Corva {

// Consecutive points within `tolerance` of the last kept one dropped, a last point within
// `tolerance` of the first dropped, then points whose cross product with their neighbours is
// at most `tolerance` removed; fewer than three points at either stage give an empty list
// (a list of fewer than three points is returned unchanged).
QList<Vec3> cleanedPolygon(const QList<Vec3>& points, double tolerance);

// Closed winding-rule path of the cleaned polygon; empty below three points.
QPainterPath pathFromPolygon(const QList<Vec3>& polygon);
// The path's polygons (z 0, not explicitly closed) with |area| above `minArea`; the simplified
// outline's polygons when those are more.
QList<QList<Vec3>> polygonsFromPath(const QPainterPath& path, double minArea);
// Sum of the absolute areas of polygonsFromPath.
double pathArea(const QPainterPath& path, double minArea);
// The rectangle that starts on the line through `point` perpendicular to `direction` and
// reaches 20 times the diagonal of `bounds` ahead and to both sides; empty for a null direction.
QPainterPath positiveHalfPlanePath(const Vec3& point, const Vec3& direction, const QRectF& bounds);

// The cut step of a sweep across a source path: the line through B + N (t - t0),
// perpendicular to N, keeps the side N points to (or the other side when `leftSide` is false).
struct SweepCut
{
    QPainterPath source;
    Vec3 base;          // B
    double t0 = 0.0;    // sweep value of B
    Vec3 normal;        // N
    bool leftSide = true;

    void cutAtSweep(double t, QPainterPath* keep, QPainterPath* rest) const;
};

} // namespace Corva
