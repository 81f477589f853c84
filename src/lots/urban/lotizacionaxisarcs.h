#pragma once

#include "core/vec3.h"
#include "model/lotizacion/lotizacionroadaxis.h"

#include <QList>

// Arcs of road axes and the sampling of an axis into a dense polyline.
//
// Bulges follow the convention of the urban-layout records: the bulge of the segment A→B is
// tan(θ/4), θ the signed swept angle, positive counter-clockwise (centre to the left of A→B).
// All computations are in the plan; elevations are interpolated linearly along arcs.
//
// The arc centre is taken as midpoint + n·(c/2)/tan(θ/2) (n the unit left normal, c the
// chord) rather than from sqrt(R² − c²/4): near a half circle that difference of squares
// cancels to a few significant digits, the tangent form does not.
namespace Corva {

// Points from A to B along the arc of `bulge` (A and B copied exactly): as many pieces as the
// larger of the angular step (degrees, at least 0.5) and the length step (metres, at least
// 0.1) ask, at least 2 and at most 360. A straight (|bulge| < 1e-9), non-finite or degenerate
// segment gives [A, B].
QList<Vec3> lotizacionArcPoints(const Vec3& a, const Vec3& b, double bulge, double maxStepDeg,
                                double maxStepLength);
// Radius of the arc; 0 for a straight segment.
double lotizacionArcRadius(const Vec3& a, const Vec3& b, double bulge);
// Bulge of the shorter arc of `radius` from A to B: negative when `side` > 0, positive
// otherwise; 0 when no such arc exists (radius below half the chord, or not positive).
double lotizacionBulgeForRadius(const Vec3& a, const Vec3& b, double radius, int side);
// Bulge of the arc from A to B through P; 0 when the three are collinear or A and B coincide.
double lotizacionBulgeThrough(const Vec3& a, const Vec3& p, const Vec3& b);

// Keep an axis's bulges right after the editing commands inserted a vertex at `index` (the
// vertex is moved radially onto the arc it splits) or removed the vertex that was at `index`
// and stood at `removedPosition`. An axis without bulges is left alone.
void lotizacionAxisVertexInserted(LotizacionRoadAxis& axis, int index);
void lotizacionAxisVertexRemoved(LotizacionRoadAxis& axis, int index, const Vec3& removedPosition);

// The axis as a dense polyline: arcs at steps of at most 4° and 4 m, or a centripetal
// Catmull–Rom spline through the vertices for a smooth axis of more than two points (4 to 120
// pieces per segment, one per started 3 m). `widths` gets one width per output point,
// interpolated between the vertex widths; `segments` one source segment index per output edge.
QList<Vec3> lotizacionSampledAxisPoints(const LotizacionRoadAxis& axis,
                                        QList<double>* widths = nullptr,
                                        QList<int>* segments = nullptr);

} // namespace Corva
