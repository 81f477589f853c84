#pragma once

#include "core/vec3.h"
#include "geo/coordsystemparams.h"
#include "geo/datumdelta.h"
#include "geo/datumpivot.h"

#include <QList>

#include <optional>

namespace Corva {

// The WGS 84 ↔ PSAD 56 shift (fixed three-parameter transform) at one grid point of a UTM
// system of the pair in zone 17..19. False, outputs untouched, otherwise or when the result is
// not finite.
bool helmertDeltaAtPoint(const CoordSystemParams& params, double easting, double northing,
                         double* deltaE, double* deltaN);

// The project's datum delta, first rule that applies: the exact inverse of a stored
// conversion, a manual pivot that applies, the Helmert shift at the centroid of the vertices
// (or at 500 000, 8 500 000 without vertices). A delta that cannot be had is not available and
// carries a Spanish reason.
DatumDelta resolveDatumDelta(const CoordSystemParams& params, const QList<Vec3>& vertices,
                             const std::optional<DatumPivot>& pivot, double storedE,
                             double storedN);

} // namespace Corva
