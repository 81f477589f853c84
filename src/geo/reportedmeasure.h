#pragma once

#include "core/vertex.h"
#include "geo/measurecontext.h"
#include "geo/measurefunctions.h"

#include <QList>

namespace Corva {

// Planar figures in the project grid (east and north only), used wherever no geodesic
// measurement applies.
namespace PlanarMeasure {
// The chord, or the arc length |θ|·|c / (2 sin(θ/2))| for a bulged side.
double segmentLength(const Vertex& a, const Vertex& b);
// 0 for fewer than 3 vertices; a non-finite sum gives 0.
double perimeter(const QList<Vertex>& ring);
// 0 for fewer than 2 vertices; each side rounded half to even, then added.
double roundedPerimeter(const QList<Vertex>& ring, int decimals);
// Shoelace plus the circular segments of bulged sides; 0 for fewer than 3 vertices or a
// non-finite result.
double area(const QList<Vertex>& ring);
// The same area, but a two-vertex ring is measured (two half circles make a full circle) and
// fewer than 2 vertices give 0; the result is not tested for finiteness.
double ringAreaFromTwoVertices(const QList<Vertex>& ring);
} // namespace PlanarMeasure

// Lengths and areas of lots measured as a context says: on the ellipsoid when it measures
// geodesically, otherwise in the plane.
namespace ReportedMeasure {
double segmentLength(const MeasureContext& ctx, const Vertex& a, const Vertex& b);
double roundedSegmentLength(const MeasureContext& ctx, const Vertex& a, const Vertex& b,
                            int decimals);
double perimeter(const MeasureContext& ctx, const QList<Vertex>& ring);
double roundedPerimeter(const MeasureContext& ctx, const QList<Vertex>& ring, int decimals);
double area(const MeasureContext& ctx, const QList<Vertex>& ring);
// Function objects that capture a copy of the context; empty unless it measures geodesically.
SegmentLengthFn segmentLengthFunction(const MeasureContext& ctx);
RingAreaFn ringAreaFunction(const MeasureContext& ctx);
} // namespace ReportedMeasure

} // namespace Corva
