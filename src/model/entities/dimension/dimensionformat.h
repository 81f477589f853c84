#pragma once

#include "model/entities/dimension/dimensiontextunits.h"

#include <QString>

namespace Corva {

// The text of a measured length as a dimension shows it: scaled by the units' measurement
// scale, rounded to the rounding step when there is one, with the units' decimals (or
// `decimals` when they say -1; 0..8), zeros suppressed as asked, the decimal separator, then
// prefix and suffix. A value that is not finite gives an empty text.
QString formatDimensionMeasurement(double value, const DimensionTextUnits& units, int decimals);

} // namespace Corva
