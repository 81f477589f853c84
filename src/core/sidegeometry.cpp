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

SideArc sideArc(const Vec3& p, double bulge, const Vec3& q)
{
    const SideGeometry g = sideGeometry(p, bulge, q);
    SideArc arc;
    if (g.straight)
        return arc;
    const double side = ((bulge > 0.0 && bulge <= 1.0) || bulge < -1.0) ? 1.0 : -1.0;
    const double h = std::sqrt(std::abs(g.radius * g.radius - g.chord * g.chord / 4.0));
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    const double d = std::hypot(dx, dy);
    const double nx = d > 1e-12 ? -dy / d : 0.0;
    const double ny = d > 1e-12 ? dx / d : 0.0;
    arc.curved = true;
    arc.centreX = (p.x + q.x) / 2.0 + side * h * nx;
    arc.centreY = (p.y + q.y) / 2.0 + side * h * ny;
    arc.radius = std::abs(g.radius);
    arc.startAngle = std::atan2(p.y - arc.centreY, p.x - arc.centreX);
    arc.sweep = g.theta;
    return arc;
}

double planarSideLength(const Vec3& p, double bulge, const Vec3& q)
{
    return sideGeometry(p, bulge, q).length;
}

} // namespace Corva
