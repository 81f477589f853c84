#include "cad/geometry/extensionsnapengine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Corva {

namespace {

bool finite(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

double length(const QPointF& v)
{
    return std::hypot(v.x(), v.y());
}

double cross(const QPointF& a, const QPointF& b)
{
    return a.x() * b.y() - a.y() * b.x();
}

double dot(const QPointF& a, const QPointF& b)
{
    return a.x() * b.x() + a.y() * b.y();
}

bool onArc(const ExtensionSnapEngine::Arc& arc, const QPointF& point)
{
    const double alpha = std::atan2(point.y() - arc.centre.y(), point.x() - arc.centre.x());
    double offset = alpha - arc.startAngle;
    if (arc.sweep < 0.0)
        offset = -offset;
    const double twoPi = 2.0 * std::numbers::pi;
    offset = std::fmod(offset, twoPi);
    if (offset < 0.0)
        offset += twoPi;
    return offset <= std::abs(arc.sweep) + 1e-9 || offset >= twoPi - 1e-9;
}

// The distances along the ray p + s·d where it meets the circle; none when it misses.
int rayCircle(const QPointF& p, const QPointF& d, const QPointF& centre, double radius, double roots[2])
{
    const QPointF v = p - centre;
    const double q = dot(v, d);
    const double disc = q * q - (dot(v, v) - radius * radius);
    if (!(disc >= 0.0))
        return 0;
    const double root = std::sqrt(disc);
    roots[0] = -q - root;
    roots[1] = -q + root;
    return 2;
}

} // namespace

void ExtensionSnapEngine::acquire(const QPointF& cursor, double radius, const QList<Segment>& segments,
                                  const QPointF* excluded)
{
    QList<Anchor> candidates;
    for (const Segment& s : segments) {
        if (!finite(s.a) || !finite(s.b))
            continue;
        const double len = length(s.b - s.a);
        if (!(len > 1e-12))
            continue;
        candidates.append(Anchor{s.a, (s.a - s.b) / len});
        candidates.append(Anchor{s.b, (s.b - s.a) / len});
    }
    acquireAnchors(cursor, radius, candidates, excluded);
}

void ExtensionSnapEngine::acquireAnchors(const QPointF& cursor, double radius, const QList<Anchor>& candidates,
                                         const QPointF* excluded)
{
    if (!(radius > 0.0) || !finite(cursor))
        return;
    const double tolerance = std::max(0.001 * radius, 1e-9);
    for (const Anchor& candidate : candidates) {
        if (!finite(candidate.point) || !finite(candidate.direction))
            continue;
        if (excluded && length(*excluded - candidate.point) <= tolerance)
            continue;
        if (length(cursor - candidate.point) > radius)
            continue;
        const double len = length(candidate.direction);
        if (!(len > 1e-12))
            continue;
        const Anchor unit{candidate.point, candidate.direction / len};
        bool renewed = false;
        for (int i = 0; i < anchors.size(); ++i) {
            const Anchor& held = anchors.at(i);
            if (length(held.point - unit.point) <= tolerance && dot(held.direction, unit.direction) > 0.99999) {
                anchors.append(anchors.takeAt(i));
                renewed = true;
                break;
            }
        }
        if (renewed)
            continue;
        anchors.append(unit);
        while (anchors.size() > kMaxAnchors)
            anchors.removeFirst();
    }
}

ExtensionSnapEngine::Result ExtensionSnapEngine::query(const QPointF& cursor, double radius, double minimumRun,
                                                       const QList<Segment>& segments, const QList<Circle>& circles,
                                                       const QList<Arc>& arcs) const
{
    if (!(radius > 0.0) || anchors.isEmpty() || !finite(cursor))
        return {};

    Result onExtension;
    for (int i = 0; i < anchors.size(); ++i) {
        const Anchor& a = anchors.at(i);
        const double h = dot(cursor - a.point, a.direction);
        if (!(h > minimumRun))
            continue;
        const QPointF foot = a.point + a.direction * h;
        const double d = length(cursor - foot);
        if (d <= radius && d < onExtension.distance) {
            onExtension = Result{1, foot, d, i, -1};
        }
    }

    Result crossing;
    const auto offer = [&](unsigned char kind, const QPointF& x, int anchorA, int anchorB) {
        if (!finite(x))
            return;
        const double d = length(cursor - x);
        if (d <= radius && d < crossing.distance)
            crossing = Result{kind, x, d, anchorA, anchorB};
    };

    for (int j = 0; j < anchors.size(); ++j) {
        for (int k = j + 1; k < anchors.size(); ++k) {
            const Anchor& aj = anchors.at(j);
            const Anchor& ak = anchors.at(k);
            const double D = cross(aj.direction, ak.direction);
            if (!(std::abs(D) >= 1e-12))
                continue;
            const QPointF e = ak.point - aj.point;
            const double sj = cross(e, ak.direction) / D;
            const double sk = cross(e, aj.direction) / D;
            if (sj >= minimumRun && sk >= minimumRun)
                offer(2, aj.point + aj.direction * sj, j, k);
        }
    }

    for (int k = 0; k < anchors.size(); ++k) {
        const QPointF p = anchors.at(k).point;
        const QPointF d = anchors.at(k).direction;
        for (const Segment& s : segments) {
            const QPointF f = s.b - s.a;
            const double D = cross(d, f);
            if (!(std::abs(D) >= 1e-12))
                continue;
            const double along = cross(s.a - p, f) / D;
            const double onSegment = cross(s.a - p, d) / D;
            if (along >= minimumRun && onSegment >= -1e-9 && onSegment <= 1.0 + 1e-9)
                offer(3, p + d * along, k, -1);
        }
        for (const Circle& c : circles) {
            if (!(c.radius > 0.0) || !finite(c.centre))
                continue;
            double roots[2];
            const int n = rayCircle(p, d, c.centre, c.radius, roots);
            for (int i = 0; i < n; ++i) {
                if (roots[i] >= minimumRun)
                    offer(3, p + d * roots[i], k, -1);
            }
        }
        for (const Arc& arc : arcs) {
            if (!(arc.radius > 0.0) || !finite(arc.centre) || !std::isfinite(arc.startAngle)
                || !std::isfinite(arc.sweep))
                continue;
            double roots[2];
            const int n = rayCircle(p, d, arc.centre, arc.radius, roots);
            for (int i = 0; i < n; ++i) {
                const QPointF x = p + d * roots[i];
                if (roots[i] >= minimumRun && onArc(arc, x))
                    offer(3, x, k, -1);
            }
        }
    }

    if (crossing.kind != 0)
        return crossing;
    if (onExtension.kind != 0)
        return onExtension;
    return {};
}

QList<QLineF> ExtensionSnapEngine::guides(const Result& result) const
{
    QList<QLineF> lines;
    if (result.kind == 0)
        return lines;
    if (result.anchorA >= 0 && result.anchorA < anchors.size())
        lines.append(QLineF(anchors.at(result.anchorA).point, result.point));
    if (result.anchorB >= 0 && result.anchorB < anchors.size())
        lines.append(QLineF(anchors.at(result.anchorB).point, result.point));
    return lines;
}

} // namespace Corva
