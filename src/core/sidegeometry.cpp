#include "core/sidegeometry.h"

#include <cmath>

namespace Corva {

SideGeometry sideGeometry(const Vec3& p, double bulge, const Vec3& q)
{
    SideGeometry g;
    g.chord = std::hypot(q.x - p.x, q.y - p.y);
    g.length = g.chord;
    if (std::abs(bulge) < 1e-10 || g.chord < 1e-10)
        return g;
    const double theta = 4.0 * std::atan(bulge);
    const double s = std::sin(theta / 2.0);
    if (std::abs(s) < 1e-15)
        return g;
    const double r = g.chord / (2.0 * s);
    const double absTheta = std::abs(theta);
    g.straight = false;
    g.theta = theta;
    g.radius = r;
    g.length = std::abs(theta * std::abs(r));
    const double area = 0.5 * r * r * (absTheta - std::sin(absTheta));
    g.segmentArea = bulge > 0 ? area : -area;
    return g;
}

double planarSideLength(const Vec3& p, double bulge, const Vec3& q)
{
    return sideGeometry(p, bulge, q).length;
}

} // namespace Corva
