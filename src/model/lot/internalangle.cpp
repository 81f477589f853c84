#include "model/lot/internalangle.h"

#include "core/sidegeometry.h"

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

// Unit tangent of the arc from p to q (bulge b) at one of its ends, in the direction of
// travel. The tangent at the start is the chord direction turned by −θ/2, at the end by +θ/2.
Vec3 arcTangentPoint(const Vec3& v, const Vec3& p, const Vec3& q, const SideGeometry& g, bool atEnd)
{
    const double ux = (q.x - p.x) / g.chord;
    const double uy = (q.y - p.y) / g.chord;
    const double turn = atEnd ? g.theta / 2.0 : -g.theta / 2.0;
    const double c = std::cos(turn);
    const double s = std::sin(turn);
    const double tx = ux * c - uy * s;
    const double ty = ux * s + uy * c;
    const double k = atEnd ? -g.chord : g.chord; // arriving: step back against travel
    return Vec3{v.x + tx * k, v.y + ty * k, v.z};
}

} // namespace

Vec3 effectivePrevForInternalAngle(const QList<Vertex>& vertices, qsizetype i)
{
    const qsizetype n = vertices.size();
    if (n < 2 || i < 0 || i >= n)
        return {};
    const Vertex& prev = vertices[(i - 1 + n) % n];
    const Vertex& cur = vertices[i];
    const SideGeometry g = sideGeometry(prev.pos, prev.bulge, cur.pos);
    if (g.straight)
        return prev.pos;
    return arcTangentPoint(cur.pos, prev.pos, cur.pos, g, true);
}

Vec3 effectiveNextForInternalAngle(const QList<Vertex>& vertices, qsizetype i)
{
    const qsizetype n = vertices.size();
    if (n < 2 || i < 0 || i >= n)
        return {};
    const Vertex& cur = vertices[i];
    const Vertex& next = vertices[(i + 1) % n];
    const SideGeometry g = sideGeometry(cur.pos, cur.bulge, next.pos);
    if (g.straight)
        return next.pos;
    return arcTangentPoint(cur.pos, cur.pos, next.pos, g, false);
}

double internalAngleDegrees(const QList<Vertex>& vertices, qsizetype i, bool ccw)
{
    const Vec3 p = effectivePrevForInternalAngle(vertices, i);
    const Vec3 nx = effectiveNextForInternalAngle(vertices, i);
    const Vec3 v = (i >= 0 && i < vertices.size()) ? vertices[i].pos : Vec3{};
    const double ax = p.x - v.x, ay = p.y - v.y;
    const double bx = nx.x - v.x, by = nx.y - v.y;
    const double la = std::hypot(ax, ay);
    const double lb = std::hypot(bx, by);
    if (la < 1e-12 || lb < 1e-12)
        return 0.0;
    const double uax = ax / la, uay = ay / la;
    const double ubx = bx / lb, uby = by / lb;
    double alpha = std::acos(std::clamp(uax * ubx + uay * uby, -1.0, 1.0));
    const double cross = uax * uby - ubx * uay;
    if ((ccw && cross > 0.0) || (!ccw && cross < 0.0))
        alpha = 2.0 * M_PI - alpha;
    return alpha * 57.29577951308232;
}

} // namespace Corva
