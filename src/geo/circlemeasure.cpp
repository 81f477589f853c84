#include "geo/circlemeasure.h"

#include "geo/injectedmeasure.h"

#include <cmath>

namespace Corva::InjectedMeasure {

namespace detail {

QList<Vertex> circleRing(double x, double y, double r)
{
    Vertex east;
    east.pos = Vec3{x + r, y, 0.0};
    east.bulge = 1.0;
    Vertex west;
    west.pos = Vec3{x - r, y, 0.0};
    west.bulge = 1.0;
    return {east, west};
}

} // namespace detail

double circleArea(double x, double y, double r)
{
    const double plain = M_PI * r * r;
    if (!std::isfinite(r) || !(r > 0.0))
        return plain;
    const auto state = current();
    if (!state->ringArea)
        return plain;
    const double a = state->ringArea(detail::circleRing(x, y, r));
    return std::isfinite(a) && a > 0.0 ? a : plain;
}

double circleLength(double x, double y, double r)
{
    const double plain = 2.0 * M_PI * r;
    if (!std::isfinite(r) || !(r > 0.0))
        return plain;
    const auto state = current();
    if (!state->segmentLength)
        return plain;
    const QList<Vertex> ring = detail::circleRing(x, y, r);
    const double l = state->segmentLength(ring.at(0), ring.at(1)) + state->segmentLength(ring.at(1), ring.at(0));
    return std::isfinite(l) && l > 0.0 ? l : plain;
}

} // namespace Corva::InjectedMeasure
