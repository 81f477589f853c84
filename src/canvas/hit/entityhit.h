#pragma once

// Exact per-entity pick geometry of the model canvas, in world units: how far a point lies from a
// base geometry (line chain, bulged chain, circle, arc, ellipse, point, leader, hatch) or a
// polyline, and whether it lies inside a filled one. Candidates come from a spatial query first;
// these functions only measure. `scale` is the view scale in pixels per world unit; curves that
// are flattened (ellipses, leaders) are measured on paths scaled to pixels so their flattening
// follows the screen. Results go into a best-distance map (see pickorder.h): −1 marks inside.
//
// Degenerate geometry is skipped silently: zero-length ellipse axes (a zero minor ratio
// included: a flat ellipse has no outline to pick, as a zero-radius circle has none),
// zero-radius circles and arcs fall back to their vertex chain, empty chains record nothing.

#include "core/vertex.h"

#include <QHash>
#include <QList>
#include <QPointF>

namespace Corva {

struct LineData;
struct PolylineData;
struct BaseGeometryRenderCacheEntry;

// Distance from p to segment ab, the projection clamped to [0, 1]; a segment whose squared
// length is below 1e-12 counts as its first point.
double pointSegmentDistance(const QPointF& p, const QPointF& a, const QPointF& b);

// Distance from p to a vertex chain with bulges (arcs measured exactly), closed or open.
// +∞ for an empty chain; a single vertex gives the distance to it.
double distancePointToVertexChain(const QPointF& p, const QList<Vertex>& chain, bool closed);

// Distance to the circular arc from `startDeg` to `endDeg` (counter-clockwise, end wrapped once
// above start): the edge when the point's direction lies in the sweep, else the nearer end point.
double pointArcDistance(const QPointF& p, const QPointF& centre, double radius, double startDeg,
                        double endDeg);

// Records the pick distance of base geometry `index` into `best` when within `tolerance`.
// `entry` is its render cache entry, or null when the cache has none. The caller has checked
// visibility, vertices and the layer.
void pickBaseGeometry(const LineData& line, const BaseGeometryRenderCacheEntry* entry, int index,
                      const QPointF& p, double tolerance, double scale, QHash<int, double>& best);

// Whether a polyline counts as closed: its first and last point coincide (squared 3D distance
// ≤ 1e-12) with at least 4 points.
bool polylineClosedByPoints(const PolylineData& polyline);

// Records the pick distance of polyline `index` (closed as given) into `best`: inside a filled
// closed polyline gives −1 (the boundary counts as inside), an edge within tolerance its distance.
void pickPolyline(const PolylineData& polyline, bool closed, int index, const QPointF& p,
                  double tolerance, QHash<int, double>& best);

} // namespace Corva
