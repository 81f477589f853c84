#pragma once

#include "model/format/formatconfig.h"

#include <QString>

namespace Corva {

// normalizedCdtCoordinateOrder lives with the format record (model/formatconfig.h).

// Hectare text of an area in square metres. With the "mixto" format: whole hectares plus the
// remaining whole square metres ("%1 Ha + %2 m²", or "%1 Ha" when nothing remains), the
// area rounded half to even and a negative area counted as 0; a non-finite area gives
// "0 Ha". Any other format: "%1 ha" with the hectares in fixed notation.
QString formatOnlyHectaresLikePython(double squareMetres, const FormatConfig& formats);

} // namespace Corva
