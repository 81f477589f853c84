#include "lots/urban/lotizacionaxisarcs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Corva {

namespace {

constexpr double kStraight = 1e-9;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

double planDistance(const Vec3& a, const Vec3& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

struct Arc
{
    bool valid = false;
    double cx = 0.0, cy = 0.0, radius = 0.0, startAngle = 0.0, theta = 0.0;
};

// The circle of the segment A→B with bulge b; invalid for a straight or degenerate segment.
Arc arcOf(const Vec3& a, const Vec3& b, double bulge)
{
    Arc arc;
    const double c = planDistance(a, b);
    if (!std::isfinite(bulge) || std::abs(bulge) < kStraight || !(c >= 1e-9))
        return arc;
    arc.theta = 4.0 * std::atan(bulge);
    const double nx = -(b.y - a.y) / c;
    const double ny = (b.x - a.x) / c;
    const double offset = (c / 2.0) / std::tan(arc.theta / 2.0);
    arc.cx = (a.x + b.x) / 2.0 + nx * offset;
    arc.cy = (a.y + b.y) / 2.0 + ny * offset;
    arc.radius = std::hypot(a.x - arc.cx, a.y - arc.cy);
    arc.startAngle = std::atan2(a.y - arc.cy, a.x - arc.cx);
    arc.valid = std::isfinite(arc.cx) && std::isfinite(arc.cy) && std::isfinite(arc.radius);
    return arc;
}

double widthAt(const LotizacionRoadAxis& axis, qsizetype v)
{
    return v < axis.vertexWidths.size() ? axis.vertexWidths.at(v) : axis.width;
}

Vec3 lerp(const Vec3& p, const Vec3& q, double t0, double t1, double t)
{
    const double span = t1 - t0;
    const double u = (t - t0) / span;
    return Vec3{p.x + (q.x - p.x) * u, p.y + (q.y - p.y) * u, p.z + (q.z - p.z) * u};
}

// Centripetal Catmull–Rom segment P1→P2, evaluated by the Barry–Goldman pyramid.
QList<Vec3> splineSegment(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3)
{
    const double t0 = 0.0;
    const double t1 = t0 + std::sqrt(std::max(planDistance(p0, p1), 1e-9));
    const double t2 = t1 + std::sqrt(std::max(planDistance(p1, p2), 1e-9));
    const double t3 = t2 + std::sqrt(std::max(planDistance(p2, p3), 1e-9));
    double pieces = std::ceil(planDistance(p1, p2) / 3.0);
    if (!(pieces >= 4.0))
        pieces = 4.0;
    const int m = int(std::min(pieces, 120.0));
    QList<Vec3> out;
    out.reserve(m + 1);
    out.append(p1);
    for (int j = 1; j < m; ++j) {
        const double t = t1 + (t2 - t1) * double(j) / double(m);
        const Vec3 a1 = lerp(p0, p1, t0, t1, t);
        const Vec3 a2 = lerp(p1, p2, t1, t2, t);
        const Vec3 a3 = lerp(p2, p3, t2, t3, t);
        const Vec3 b1 = lerp(a1, a2, t0, t2, t);
        const Vec3 b2 = lerp(a2, a3, t1, t3, t);
        out.append(lerp(b1, b2, t1, t2, t));
    }
    out.append(p2);
    return out;
}

void resizeBulges(QList<double>& bulges, qsizetype n)
{
    if (bulges.size() > n)
        bulges.resize(n);
    while (bulges.size() < n)
        bulges.append(0.0);
}

} // namespace

QList<Vec3> lotizacionArcPoints(const Vec3& a, const Vec3& b, double bulge, double maxStepDeg,
                                double maxStepLength)
{
    const Arc arc = arcOf(a, b, bulge);
    if (!arc.valid)
        return {a, b};
    const double sweepDeg = std::abs(arc.theta) * 180.0 / std::numbers::pi;
    const double byAngle = std::ceil(sweepDeg / std::max(maxStepDeg, 0.5));
    const double byLength = std::ceil(std::abs(arc.theta) * arc.radius / std::max(maxStepLength, 0.1));
    // NaN steps give the fewest pieces instead of an undefined conversion.
    double pieces = std::max(byAngle, byLength);
    if (!(pieces >= 2.0))
        pieces = 2.0;
    const int s = int(std::min(pieces, 360.0));
    QList<Vec3> out;
    out.reserve(s + 1);
    out.append(a);
    for (int i = 1; i < s; ++i) {
        const double f = double(i) / double(s);
        const double angle = arc.startAngle + arc.theta * f;
        out.append(Vec3{arc.cx + arc.radius * std::cos(angle), arc.cy + arc.radius * std::sin(angle),
                        a.z + (b.z - a.z) * f});
    }
    out.append(b);
    return out;
}

double lotizacionArcRadius(const Vec3& a, const Vec3& b, double bulge)
{
    if (!(std::abs(bulge) >= kStraight))
        return 0.0;
    return planDistance(a, b) / (2.0 * std::sin(2.0 * std::atan(std::abs(bulge))));
}

double lotizacionBulgeForRadius(const Vec3& a, const Vec3& b, double radius, int side)
{
    const double c = planDistance(a, b);
    if (!(radius > 0.0) || !(c >= 1e-9) || radius < c / 2.0 - 1e-9)
        return 0.0;
    const double alpha = std::asin(std::min(c / (2.0 * radius), 1.0));
    const double magnitude = std::tan(alpha / 2.0);
    return side > 0 ? -magnitude : magnitude;
}

double lotizacionBulgeThrough(const Vec3& a, const Vec3& p, const Vec3& b)
{
    const double c = planDistance(a, b);
    if (!(c >= 1e-9))
        return 0.0;
    const double bx = b.x - a.x, by = b.y - a.y;
    const double px = p.x - a.x, py = p.y - a.y;
    const double h = bx * py - by * px;
    if (!(std::abs(h) >= c * c * 1e-9))
        return 0.0;
    // Circumcentre relative to A.
    const double b2 = bx * bx + by * by;
    const double p2 = px * px + py * py;
    const double d = 2.0 * h;
    const double ux = (py * b2 - by * p2) / d;
    const double uy = (bx * p2 - px * b2) / d;
    const double radius = std::hypot(ux, uy);
    const double alpha = std::asin(std::clamp(c / (2.0 * radius), -1.0, 1.0));
    const bool longArc = h * (bx * uy - by * ux) > 0.0;
    const double sweep = longArc ? kTwoPi - 2.0 * alpha : 2.0 * alpha;
    const double magnitude = std::tan(sweep / 4.0);
    return h < 0.0 ? magnitude : -magnitude;
}

void lotizacionAxisVertexInserted(LotizacionRoadAxis& axis, int index)
{
    if (axis.bulges.isEmpty())
        return;
    const qsizetype n = axis.points.size();
    const qsizetype k = index;
    if (k >= 1 && k <= n - 2) {
        while (axis.bulges.size() < k)
            axis.bulges.append(0.0);
        const double b = axis.bulges.at(k - 1);
        const Arc arc = std::abs(b) > kStraight
                            ? arcOf(axis.points.at(k - 1), axis.points.at(k + 1), b)
                            : Arc();
        if (arc.valid) {
            Vec3& v = axis.points[k];
            double w = std::atan2(v.y - arc.cy, v.x - arc.cx) - arc.startAngle;
            // The difference of two atan2 values lies in (−2π, 2π): one turn brings it to the
            // sweep's sign.
            if (arc.theta > 0.0 && w < 0.0)
                w += kTwoPi;
            else if (arc.theta < 0.0 && w > 0.0)
                w -= kTwoPi;
            w = arc.theta > 0.0 ? std::clamp(w, 0.0, arc.theta) : std::clamp(w, arc.theta, 0.0);
            v.x = arc.cx + arc.radius * std::cos(arc.startAngle + w);
            v.y = arc.cy + arc.radius * std::sin(arc.startAngle + w);
            axis.bulges[k - 1] = std::tan(w / 4.0);
            axis.bulges.insert(k, std::tan((arc.theta - w) / 4.0));
        } else {
            axis.bulges[k - 1] = 0.0;
            axis.bulges.insert(k, 0.0);
        }
    } else {
        axis.bulges.insert(std::clamp<qsizetype>(k, 0, axis.bulges.size()), 0.0);
    }
    resizeBulges(axis.bulges, n);
}

void lotizacionAxisVertexRemoved(LotizacionRoadAxis& axis, int index, const Vec3& removedPosition)
{
    if (axis.bulges.isEmpty())
        return;
    const qsizetype n = axis.points.size();
    const qsizetype k = index;
    if (k <= 0) {
        axis.bulges.removeFirst();
    } else if (k < n) {
        const double before = k - 1 < axis.bulges.size() ? axis.bulges.at(k - 1) : 0.0;
        const double after = k < axis.bulges.size() ? axis.bulges.at(k) : 0.0;
        const double merged =
            std::abs(before) > kStraight || std::abs(after) > kStraight
                ? lotizacionBulgeThrough(axis.points.at(k - 1), removedPosition, axis.points.at(k))
                : 0.0;
        if (k - 1 < axis.bulges.size())
            axis.bulges[k - 1] = merged;
        if (k < axis.bulges.size())
            axis.bulges.removeAt(k);
    } else {
        const qsizetype drop = std::min(k, axis.bulges.size()) - 1;
        if (drop >= 0)
            axis.bulges.removeAt(drop);
    }
    resizeBulges(axis.bulges, n);
}

QList<Vec3> lotizacionSampledAxisPoints(const LotizacionRoadAxis& axis, QList<double>* widths,
                                        QList<int>* segments)
{
    if (widths)
        widths->clear();
    if (segments)
        segments->clear();
    QList<Vec3> out;
    const QList<Vec3>& pts = axis.points;
    const qsizetype n = pts.size();
    if (n == 0)
        return out;
    out.append(pts.first());
    if (widths)
        widths->append(widthAt(axis, 0));
    const bool spline = axis.smooth && n > 2;
    for (qsizetype k = 0; k + 1 < n; ++k) {
        QList<Vec3> local;
        if (spline) {
            const Vec3& p1 = pts.at(k);
            const Vec3& p2 = pts.at(k + 1);
            const Vec3 p0 = k > 0 ? pts.at(k - 1)
                                  : Vec3{2 * p1.x - p2.x, 2 * p1.y - p2.y, 2 * p1.z - p2.z};
            const Vec3 p3 = k + 2 < n ? pts.at(k + 2)
                                      : Vec3{2 * p2.x - p1.x, 2 * p2.y - p1.y, 2 * p2.z - p1.z};
            local = splineSegment(p0, p1, p2, p3);
        } else {
            const double bulge = k < axis.bulges.size() ? axis.bulges.at(k) : 0.0;
            local = lotizacionArcPoints(pts.at(k), pts.at(k + 1), bulge, 4.0, 4.0);
        }
        const qsizetype m = local.size();
        const double w0 = widthAt(axis, k);
        const double w1 = widthAt(axis, k + 1);
        for (qsizetype i = 1; i < m; ++i) {
            out.append(local.at(i));
            if (widths)
                widths->append(w0 + (w1 - w0) * double(i) / double(m - 1));
            if (segments)
                segments->append(int(k));
        }
    }
    return out;
}

} // namespace Corva
