#include "cad/edit/bulgesplit.h"

#include "core/sidegeometry.h"

#include <cmath>

namespace Corva {

// The included angle of a side is θ = 4·atan(bulge); a part of the arc that sweeps w·θ has the
// bulge tan(w·θ/4). The split point is found by angle around the centre, so positions off the
// arc (a click beside it) still land on it.
BulgeSplit splitBulgeSegmentAtClosestPoint(const Vec3& start, const Vec3& end, double bulge,
                                           const Vec3& position)
{
    BulgeSplit split;
    const SideArc arc = sideArc(start, bulge, end);
    const double sweepAbs = std::abs(arc.sweep);
    if (!arc.curved || !std::isfinite(arc.centreX) || !std::isfinite(arc.centreY) ||
        !std::isfinite(arc.radius) || !(sweepAbs > 0.0) || !std::isfinite(position.x) ||
        !std::isfinite(position.y)) {
        return split;
    }
    constexpr double kTwoPi = 2.0 * 3.141592653589793;
    const double direction = arc.sweep > 0.0 ? 1.0 : -1.0;
    const double phi = std::atan2(position.y - arc.centreY, position.x - arc.centreX);
    double along = std::fmod(direction * (phi - arc.startAngle), kTwoPi);
    if (along < 0.0) {
        along += kTwoPi;
    }
    double w = along / sweepAbs;
    if (w > 1.0) {
        // Outside the sweep: the nearer end, measured around the circle.
        const double pastEnd = along - sweepAbs;
        const double beforeStart = kTwoPi - along;
        w = pastEnd <= beforeStart ? 1.0 : 0.0;
    }
    const double theta = 4.0 * std::atan(bulge);
    const double angle = arc.startAngle + direction * w * sweepAbs;
    split.valid = true;
    split.fraction = w;
    split.point = Vec3{arc.centreX + arc.radius * std::cos(angle),
                       arc.centreY + arc.radius * std::sin(angle),
                       start.z + w * (end.z - start.z)};
    split.firstBulge = std::tan(theta * w / 4.0);
    split.secondBulge = std::tan(theta * (1.0 - w) / 4.0);
    return split;
}

} // namespace Corva
