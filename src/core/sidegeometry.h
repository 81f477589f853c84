#pragma once

#include "core/vec3.h"

namespace Corva {

// One side of a ring or polyline, from P (carrying the bulge) to Q, in the plan (z ignored).
// The bulge is the tangent of a quarter of the included angle, positive counter-clockwise.
// A side is straight when |bulge| < 1e-10, when its chord is below 1e-10, or when
// |sin(2·atan(bulge))| < 1e-15 (a half-turn bulge so large the radius is meaningless).
struct SideGeometry
{
    bool straight = true;
    double chord = 0.0;
    double length = 0.0;      // chord for straight sides, |θ·R| for arcs
    double segmentArea = 0.0; // area between arc and chord, signed like the bulge; 0 if straight
    double theta = 0.0;       // signed included angle 4·atan(bulge); 0 if straight
    double radius = 0.0;      // signed radius chord / (2·sin(θ/2)); 0 if straight
};

SideGeometry sideGeometry(const Vec3& p, double bulge, const Vec3& q);

// The circle of a curved side: centre on the chord's perpendicular bisector, at distance
// h = sqrt(|R² − (chord/2)²|) from the chord's midpoint, on the left of P → Q for bulges in
// (0, 1] and below −1 and on the right otherwise; start angle is the direction of P from the
// centre, sweep the signed included angle. `curved` is false for a straight side, and the
// values may be non-finite for extreme input: callers test them.
struct SideArc
{
    bool curved = false;
    double centreX = 0.0;
    double centreY = 0.0;
    double radius = 0.0;  // |R|
    double startAngle = 0.0;
    double sweep = 0.0;
};

SideArc sideArc(const Vec3& p, double bulge, const Vec3& q);

// Planar length of the side from P (with bulge) to Q.
double planarSideLength(const Vec3& p, double bulge, const Vec3& q);

} // namespace Corva
