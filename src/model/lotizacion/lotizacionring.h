#pragma once

#include "core/vec3.h"

#include <QList>
#include <QPointF>

// Ring measures of the urban-layout records, in the plan (east, north; elevations ignored).
//
// Every measure first normalises its ring (lotizacionNormalizeRing) and then works with
// differences to the first point p0: project grid coordinates are in the hundreds of
// thousands (east) and millions (north), and products of such magnitudes would cancel most
// of their digits in the shoelace sums; relative to p0 the sums keep the millimetre.
namespace Corva {

// Drops every point within 1e-9 (plan) of the last kept point, then a last point within 1e-9
// of the first. The result may hold fewer than three points; callers test that.
QList<Vec3> lotizacionNormalizeRing(const QList<Vec3>& points);

// Signed shoelace area: positive counter-clockwise (east right, north up); 0 below 3 points.
double lotizacionPolygonArea(const QList<Vec3>& ring);
// Closed perimeter; two points give twice their distance, one point 0.
double lotizacionPolygonPerimeter(const QList<Vec3>& ring);
// Area centroid; the mean of the points when the ring encloses no area (|S| < 1e-12); (0, 0)
// for an empty ring.
QPointF lotizacionPolygonCentroid(const QList<Vec3>& ring);

// True when the list has at least four points and its first and last points lie at most
// `tolerance` apart in the plan (a NaN distance gives false).
bool lotizacionRingIsClosed(const QList<Vec3>& points, double tolerance);

} // namespace Corva
