#include "model/format/arcparams.h"

#include <cmath>

namespace Corva {

std::optional<ArcParams> bulgeToArcParams(const Vec3& start, const Vec3& end, double bulge)
{
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const double c = std::hypot(dx, dy);
    if (std::abs(bulge) < 1e-10 || c < 1e-10)
        return std::nullopt;
    const double theta = 4.0 * std::atan(bulge);
    const double s = std::sin(theta / 2.0);
    if (std::abs(s) < 1e-15)
        return std::nullopt;
    const double r = c / (2.0 * s);
    const double h = std::sqrt(std::abs(r * r - 0.25 * c * c));
    // Minor counter-clockwise and major clockwise arcs have their centre left of the chord.
    const double sigma = ((bulge > 0.0 && bulge <= 1.0) || bulge < -1.0) ? 1.0 : -1.0;
    ArcParams a;
    a.center = Vec3{0.5 * (start.x + end.x) + sigma * h * (-dy / c),
                    0.5 * (start.y + end.y) + sigma * h * (dx / c), 0.5 * (start.z + end.z)};
    a.radius = std::abs(r);
    a.startAngle = std::atan2(start.y - a.center.y, start.x - a.center.x);
    a.endAngle = std::atan2(end.y - a.center.y, end.x - a.center.x);
    a.sweep = theta;
    a.arcLength = std::abs(theta * r);
    a.ccw = bulge > 0.0;
    return a;
}

} // namespace Corva
