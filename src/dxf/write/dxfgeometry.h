#pragma once

#include "core/vec3.h"
#include "core/vertex.h"

#include <QJsonValue>
#include <QColor>
#include <QList>
#include <QPointF>

// Plane geometry the DXF entity writers share: bulge chains sampled to points, the Bezier form
// of splines, and triangulation of simple polygons for SOLID output.

namespace Corva {

// Control points of the cubic Bezier spline through the fit points (Catmull-Rom end tangents,
// the neighbours beyond the ends being the ends themselves): 3n - 2 points, empty for n < 2.
QList<Vec3> cadSplineBezierControls(const QList<Vec3>& fitPoints);
// Clamped knots of s such segments: 0 x4, 1..s-1 x3 each, s x4; empty for s <= 0.
QList<double> cadSplineBezierKnots(int segments);

// Triangles (index triples into the polygon) covering a simple polygon exactly, by ear
// clipping; works for either orientation and for concave outlines. A closing duplicate of the
// first point is ignored. Fewer than 3 distinct points, or points that are not finite, give
// no triangles.
QList<std::array<int, 3>> triangulateSimplePolygon(const QList<QPointF>& polygon);

// A text direction (degrees) turned to read upright: reduced into (-180, 180], then by a half
// turn into (-90, 90].
double uprightTextAngleDeg(double degrees);

} // namespace Corva

// The points unchanged, except that a closed list of at least 2 points whose last point lies
// within 1e-9 of its first loses the last point.
QList<QPointF> normalizedDxfPolylinePoints(const QList<QPointF>& points, bool closed);

// The chain with its arcs sampled: at least 8 and ceil(|angle| / 90 deg * k) points per arc;
// consecutive points within 1e-9 are merged; a closed chain ends on its first vertex again.
QList<QPointF> approximateVertexChain(const QList<Corva::Vertex>& chain, bool closed,
                                      int segmentsPerQuarter);

// At least 4 vertices and the last within 1e-9 of the first.
bool isClosedDxfVertexPolyline(const QList<Corva::Vertex>& chain);

// A colour from JSON: a colour string ("#RRGGBB", SVG names; trimmed), or an array of at least
// three numbers (each a whole number clamped to 0..255, else 0; opaque). Anything else is
// invalid.
QColor jsonRgbColor(const QJsonValue& value);
