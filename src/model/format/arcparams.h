#pragma once

#include "core/vec3.h"

#include <optional>

namespace Corva {

// The circular arc of one side.
struct ArcParams
{
    Vec3 center;             // z is the mean of the two end heights
    double radius = 0.0;     // absolute
    double startAngle = 0.0; // radians, of the start point seen from the centre
    double endAngle = 0.0;   // radians, of the end point seen from the centre
    double sweep = 0.0;      // signed included angle 4·atan(bulge), radians
    double arcLength = 0.0;
    bool ccw = false;
};

// The arc from `start` to `end` with the given bulge, or nothing when the side is straight
// (|bulge| < 1e-10, chord < 1e-10, or |sin(θ/2)| < 1e-15).
std::optional<ArcParams> bulgeToArcParams(const Vec3& start, const Vec3& end, double bulge);

} // namespace Corva
