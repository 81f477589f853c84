#pragma once

#include "cad/construct/cadbreakatpoint.h"

namespace Corva::CadBreakAtPoint {

// Whether the entity at the target's kind and index still has the target's id and curve (same
// vertex count, positions within 1e-9, bulges within 1e-12).
bool current(const QList<LineData>& lines, const QList<PolylineData>& polylines,
             const Target& target);

// Splits the target entity into two at the point of its curve nearest `point`: the entity
// keeps the part up to the point, a new entity at the end of its list (same properties, a new
// id) takes the rest; an arc side is split on its circle. False, with nothing changed, when the
// target is invalid or the point falls on either end of the curve.
bool apply(QList<LineData>& lines, QList<PolylineData>& polylines, const Target& target,
           const QPointF& point);

} // namespace Corva::CadBreakAtPoint
