#pragma once

// Exact painter paths of circles, ellipses and their arcs, in whatever coordinates the caller
// works in (the canvas passes screen pixels and scale 1).
//
// Method: cubic Bézier pieces with the classic control distance k = 4/3·tan(Δ/4). The radial
// error of such a piece grows as R·Δ⁶·1.82e-5 (Δ its angle), so the largest step that keeps the
// error below 0.02 pixel is (0.02 / (scale·R·1.82e-5))^(1/6), capped at a quarter turn. Beyond a
// million pixels of radius even that step becomes too fine to paint, so the visible part of each
// piece is replaced by chords of at most 0.05 pixel sagitta and the off-screen part stays cubic.
//
// Points on a sweep: p(t) = (cx + rx·cos t, cy − ry·sin t): a positive sweep runs
// counter-clockwise on a screen whose y axis points down. Pure functions: any thread.

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <optional>

namespace Corva {

struct LineData;

namespace CadPreciseCurve {

// Largest angle of one Bézier piece for a radius in coordinates at the given scale.
double maxPieceAngle(double radius, double scale);

// Appends the sweep to the path (a move to its start when the path is empty). False, with the
// path unchanged, when the centre, the start angle or a radius is not finite, a radius or the
// scale is not positive, or |sweep| is not finite or not above 1e-12. The exact end points, when
// given, replace the computed first and last points (so chains meet without seams). An empty
// clip disables the deep-zoom refinement.
bool appendSweep(QPainterPath& path, const QPointF& centre, double rx, double ry,
                 double startAngle, double sweep, double scale,
                 std::optional<QPointF> exactStart = std::nullopt,
                 std::optional<QPointF> exactEnd = std::nullopt, const QRectF& clip = QRectF());

// A closed ellipse around the centre, rotated by `rotation` radians; empty on failure.
QPainterPath ellipse(const QPointF& centre, double rx, double ry, double scale, const QRectF& clip,
                     double rotation, bool clockwise);

} // namespace CadPreciseCurve

// The screen path of an ELLIPSE entity (full or arc, angles in degrees on the entity's own
// parameter) for its screen centre and radii; rotations and angles are negated for the screen's
// downward y axis.
QPainterPath canvasEllipseArcScreenPath(const LineData& line, const QPointF& screenCentre,
                                        double rx, double ry, const QRectF& screenClip);

} // namespace Corva
