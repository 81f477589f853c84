#pragma once

#include "model/entities/dimension/dimensiontextunits.h"

#include <QString>

namespace Corva {

// The text of a measured value under a dimension's text units: the value times the units'
// scale (when positive and finite), rounded to the units' rounding step (half away from zero,
// when the step is positive), written with the units' decimals (`defaultDecimals` when the
// units' count is negative; never below 0 nor above 12), without trailing zeros or the leading
// zero when the units ask for it, with a comma when the units' separator is ",", between the
// units' prefix and suffix. A value that is not finite gives an empty text.
QString formatDimensionMeasurement(double value, const DimensionTextUnits& units, int defaultDecimals);

} // namespace Corva
