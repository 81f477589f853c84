#pragma once

// Pick geometry shared by the hit tests of the model canvas and the sheet designer.

#include <QPainterPath>
#include <QPointF>

namespace Corva::CadPick {

// An ellipse or elliptical arc (semi-axes a and b, start and sweep in radians on the ellipse's
// own parameter, rotation of the first axis in radians) as a polyline path, flattened so that a
// chord strays at most 0.03 pixels from the ellipse's largest circle at `viewScale` pixels per
// world unit: between 8 and 65,536 segments. A sweep of a whole turn gives a closed subpath;
// non-finite input gives an empty path.
QPainterPath ellipsePath(const QPointF& centre, double a, double b, double startAngle,
                         double sweep, double rotation, double viewScale);

// Distance from `point` to the path (curves flattened eight times finer than Qt's default for
// the path's scale); +∞ for an empty path.
double pathDistance(const QPainterPath& path, const QPointF& point);

} // namespace Corva::CadPick
