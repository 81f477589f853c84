#pragma once

#include <QString>

namespace Corva {

// Degrees, minutes and seconds without blanks or padding, for example 36°52'12" or
// 90°0'0.00". Degrees and minutes are truncated toward zero; the seconds are rounded half to
// even to max(decimals, 0) places, and 60 seconds or 60 minutes carry upward. Empty for a
// non-finite angle.
QString formatAngleLikePython(double degrees, int secondDecimals);

// `value` rounded half to even at max(decimals, 0) places (skipped when the value or the
// scale is not finite) and written in fixed notation with exactly that many decimals.
QString formatRoundedFixed(double value, int decimals);

// The rounding of formatRoundedFixed without the text.
double roundHalfEven(double value, int decimals);

} // namespace Corva
