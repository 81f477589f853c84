#pragma once

#include "core/vertex.h"

#include <QList>
#include <QTransform>

namespace Corva {
class Lot;
}

namespace Corva::LotAnnotationEditing {

// Gives `lot` the ring `newRing` (marking its metrics stale) when `transform` is a usable
// affine map (finite entries, |determinant| > 1e-12) and the lot's manual label placements
// can follow it. A lot without manual placements simply takes the ring. A lot with placements
// is refused (false, lot unchanged) when the new ring is not the old ring mapped through the
// transform (same count; each mapped corner within 1e-6 with the same identity, label,
// elevation and bulge) and, until the annotation engine can re-place them, whenever
// placements would have to be carried over.
bool transform(Lot& lot, const QList<Vertex>& newRing, const QTransform& transform);

} // namespace Corva::LotAnnotationEditing
