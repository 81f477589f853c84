#include "cad/kit/callout/calloutboundary.h"

#include "core/sidegeometry.h"

#include <algorithm>
#include <cmath>

namespace Corva::LotCentralCallout {

namespace {

QPointF xy(const Vertex& v)
{
    return QPointF(v.pos.x, v.pos.y);
}

// An arc segment: centre, |radius|, start angle and signed included angle.
struct Arc
{
    bool straight = true;
    QPointF centre;
    double radius = 0.0;
    double alpha0 = 0.0;
    double theta = 0.0;
};

Arc arcOf(const Vertex& a, const Vertex& b)
{
    Arc arc;
    const SideGeometry g = sideGeometry(a.pos, a.bulge, b.pos);
    if (g.straight)
        return arc;
    const QPointF p0 = xy(a);
    const QPointF d = xy(b) - p0;
    const double len = std::hypot(d.x(), d.y());
    const double bulge = a.bulge;
    const double side = bulge > 0 ? (std::abs(bulge) <= 1.0 ? 1.0 : -1.0) : (std::abs(bulge) <= 1.0 ? -1.0 : 1.0);
    const double r = g.radius;
    const double h = std::sqrt(std::abs(r * r - (g.chord / 2.0) * (g.chord / 2.0)));
    const QPointF unitNormal = len < 1e-12 ? QPointF() : QPointF(-d.y(), d.x()) / len;
    arc.straight = false;
    arc.centre = (p0 + xy(b)) / 2.0 + side * h * unitNormal;
    arc.radius = std::abs(r);
    arc.alpha0 = std::atan2(p0.y() - arc.centre.y(), p0.x() - arc.centre.x());
    arc.theta = g.theta;
    return arc;
}

QPointF arcPoint(const Arc& arc, double t)
{
    const double a = arc.alpha0 + arc.theta * t;
    return arc.centre + arc.radius * QPointF(std::cos(a), std::sin(a));
}

double clampedProjection(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    if (len2 <= 1e-18)
        return 0.0;
    return std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0);
}

double distance(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

QList<QPointF> sampleBoundary(const QList<Vertex>& ring)
{
    QList<QPointF> out;
    const qsizetype n = ring.size();
    for (qsizetype i = 0; i < n; ++i) {
        out.append(xy(ring.at(i)));
        if (n < 2)
            continue;
        const Arc arc = arcOf(ring.at(i), ring.at((i + 1) % n));
        if (arc.straight)
            continue;
        // |theta| < 2 pi, so at most 128 steps an arc.
        const int steps = std::max(8, static_cast<int>(std::ceil(std::abs(arc.theta) / (M_PI / 2.0) * 32.0)));
        for (int j = 1; j < steps; ++j)
            out.append(arcPoint(arc, static_cast<double>(j) / steps));
    }
    return out;
}

std::optional<QPointF> segmentPointAt(const QList<Vertex>& ring, int segment, double t)
{
    const qsizetype n = ring.size();
    if (segment < 0 || segment >= n || n < 2)
        return std::nullopt;
    t = std::clamp(t, 0.0, 1.0);
    const Vertex& a = ring.at(segment);
    const Vertex& b = ring.at((segment + 1) % n);
    const Arc arc = arcOf(a, b);
    if (arc.straight)
        return xy(a) + t * (xy(b) - xy(a));
    return arcPoint(arc, t);
}

QPointF nearestBoundaryPoint(const QList<QPointF>& points, const QPointF& point)
{
    if (points.isEmpty())
        return point;
    QPointF best = points.first();
    double bestDistance = std::numeric_limits<double>::infinity();
    const qsizetype n = points.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF& a = points.at(i);
        const QPointF& b = points.at((i + 1) % n);
        const QPointF c = a + clampedProjection(point, a, b) * (b - a);
        const double d = distance(c, point);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

SegmentParameter nearestSegmentParameter(const QList<Vertex>& ring, const QPointF& point)
{
    SegmentParameter best;
    const qsizetype n = ring.size();
    if (n < 2)
        return best;
    auto consider = [&](int segment, double t) {
        const std::optional<QPointF> c = segmentPointAt(ring, segment, t);
        if (!c)
            return;
        const double d = distance(*c, point);
        if (d < best.distance) {
            best.segment = segment;
            best.t = std::clamp(t, 0.0, 1.0);
            best.point = *c;
            best.distance = d;
        }
    };
    for (qsizetype i = 0; i < n; ++i) {
        const int seg = static_cast<int>(i);
        const Vertex& a = ring.at(i);
        const Vertex& b = ring.at((i + 1) % n);
        const Arc arc = arcOf(a, b);
        if (arc.straight) {
            consider(seg, clampedProjection(point, xy(a), xy(b)));
            continue;
        }
        double phi = std::fmod(std::atan2(point.y() - arc.centre.y(), point.x() - arc.centre.x()) - arc.alpha0,
                               2.0 * M_PI);
        if (arc.theta > 0 && phi < 0)
            phi += 2.0 * M_PI;
        if (arc.theta < 0 && phi > 0)
            phi -= 2.0 * M_PI;
        if (std::abs(phi) <= std::abs(arc.theta))
            consider(seg, phi / arc.theta);
        consider(seg, 0.0);
        consider(seg, 1.0);
    }
    return best;
}

} // namespace Corva::LotCentralCallout
