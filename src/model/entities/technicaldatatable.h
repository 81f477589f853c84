#pragma once

#include "model/format/arcparams.h"

#include <QString>

namespace Corva {

// The angle cell of an arc side in the technical data table: "∠%1° R%2" (without "∠" when
// `plain`), the sweep in degrees with 2 decimals and the radius with max(decimals, 0).
QString formatArcAngleLikePython(const ArcParams& arc, int radiusDecimals, bool plain);

} // namespace Corva
