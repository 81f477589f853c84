#pragma once

#include "core/vec3.h"

#include <QString>

namespace Corva {

// Quadrant bearing of the line from `from` to `to`, for example N 45°00'00.00" E: whole
// degrees, two-digit minutes, seconds with 2 decimals padded to 5 characters. West is "O",
// or "W" when `language` is exactly "en". "-" when the two points coincide (both coordinate
// differences below 1e-10).
QString formatBearingLikePython(const Vec3& from, const Vec3& to, const QString& language);

} // namespace Corva
