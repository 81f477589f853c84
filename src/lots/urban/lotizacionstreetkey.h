#pragma once

#include "model/lotizacion/lotizacionroadaxis.h"

#include <QString>

namespace Corva {

// The text that identifies the street of a road axis, the key of a pinned street name:
// "auto:" and the automatic key up to its first '.' (only "L3" of "L3g2"), or, for a manual
// axis, "eje:" and its identifier cut before the first "_u" after its first character.
QString lotizacionStreetKey(const LotizacionRoadAxis& axis);

} // namespace Corva
