// Index-based snap queries. Every query starts from the empty candidate (kind None, distance
// 1e18) and keeps a candidate only when it is strictly nearer than the best so far; geometry is
// reached by box searches of the snap index around the cursor only.

#include "cad/snap/cadsnap.h"

#include <QLineF>

#include <vector>

namespace Corva::CadSnap {

namespace {

constexpr double kTwoPi = 2.0 * M_PI;

double distance(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Whether direction `theta` lies in the sweep from `start` (signed `sweep`), with slack.
bool inSweep(double theta, double start, double sweep, double slack)
{
    double u = std::fmod(sweep >= 0.0 ? theta - start : start - theta, kTwoPi);
    if (u < 0.0)
        u += kTwoPi;
    return u <= std::abs(sweep) + slack || u >= kTwoPi - slack;
}

SnapCandidate candidate(SnapCandidate::Kind kind, const QPointF& point, double d)
{
    SnapCandidate c;
    c.kind = kind;
    c.point = point;
    c.distance = d;
    return c;
}

double worldTolerance(double pixels, double viewScale)
{
    return pixels / std::max(viewScale, 1e-6);
}

} // namespace

QPointF snapToGrid(const QPointF& p, double viewScale)
{
    double g = 50.0 * viewScale;
    if (g < 10.0)
        g *= 5.0;
    if (!(g >= 10.0))
        return p;
    const double step = g / std::max(viewScale, 1e-6);
    if (step <= 1e-9)
        return p;
    // std::round rounds halves away from zero, and stays a double for UTM magnitudes.
    return QPointF(std::round(p.x() / step) * step, std::round(p.y() / step) * step);
}

SnapCandidate midpointSnap(const SnapSpatialIndex& index, const QPointF& p, double tolerance,
                           const SnapSpatialIndex::Exclusion* exclusion)
{
    const SnapSpatialIndex::SnapResult r = index.queryNearestMidpoint(p, tolerance, exclusion);
    return r.kind == 2 ? candidate(SnapCandidate::Midpoint, r.point, r.distance) : SnapCandidate{};
}

SnapCandidate midpointGuideSnap(const SnapSpatialIndex& index, const QPointF& p, double across,
                                double along, const SnapSpatialIndex::Exclusion* exclusion)
{
    SnapCandidate best;
    index.forEachNearbySegment(p, across, [&](const SnapSpatialIndex::SegmentEntry& s) {
        if (!s.hasMidpoint || SnapSpatialIndex::excluded(s, exclusion))
            return;
        const QPointF d = s.end - s.start;
        const double l2 = QPointF::dotProduct(d, d);
        if (l2 < 1e-18)
            return;
        const double t = QPointF::dotProduct(p - s.start, d) / l2;
        if (t < 0.0 || t > 1.0)
            return;
        const QPointF foot = s.start + t * d;
        const double a = distance(p, foot);
        if (a > across)
            return;
        const QPointF mid = (s.start + s.end) / 2.0;
        const double b = distance(foot, mid);
        if (b > along)
            return;
        const double score = std::hypot(a, b);
        if (score < best.distance)
            best = candidate(SnapCandidate::Midpoint, mid, score);
    });
    index.forEachNearbyArc(p, across, [&](const SnapSpatialIndex::ArcEntry& arc) {
        if (SnapSpatialIndex::excluded(arc, exclusion))
            return;
        const double r = distance(p, arc.center);
        if (r < 1e-12)
            return;
        const double radial = std::abs(r - arc.radius);
        if (radial > across)
            return;
        const double theta = std::atan2(p.y() - arc.center.y(), p.x() - arc.center.x());
        if (!inSweep(theta, arc.startAngle, arc.sweep, 1e-12))
            return;
        const double mid = arc.startAngle + arc.sweep / 2.0;
        const double alongArc = arc.radius * std::abs(std::remainder(theta - mid, kTwoPi));
        if (alongArc > along)
            return;
        const double score = std::hypot(radial, alongArc);
        if (score < best.distance)
            best = candidate(SnapCandidate::Midpoint,
                             arc.center + arc.radius * QPointF(std::cos(mid), std::sin(mid)), score);
    });
    return best;
}

SnapCandidate perpendicularSnap(const SnapSpatialIndex& index, const QPointF& p, const QPointF& base,
                                double tolerance, double viewScale,
                                const SnapSpatialIndex::Exclusion* exclusion)
{
    SnapCandidate best;
    const double minSeparation = std::max(worldTolerance(0.05, viewScale), 1e-9);
    index.forEachNearbySegment(p, tolerance, [&](const SnapSpatialIndex::SegmentEntry& s) {
        if (!s.snappable || SnapSpatialIndex::excluded(s, exclusion))
            return;
        const QPointF d = s.end - s.start;
        const double l2 = QPointF::dotProduct(d, d);
        if (l2 < 1e-18)
            return;
        double t = QPointF::dotProduct(base - s.start, d) / l2;
        if (t < -1e-9 || t > 1.000000001)
            return;
        t = std::clamp(t, 0.0, 1.0);
        const QPointF foot = s.start + t * d;
        if (distance(foot, base) <= minSeparation)
            return;
        const double f = distance(foot, p);
        if (f <= tolerance && f < best.distance)
            best = candidate(SnapCandidate::Perpendicular, foot, f);
    });
    const auto feet = [&](const QPointF& c, double radius, const SnapSpatialIndex::ArcEntry* arc) {
        const double r = distance(base, c);
        if (radius <= 0.0 || r < 1e-12)
            return;
        const QPointF unit = (base - c) / r;
        for (const QPointF& foot : {c + radius * unit, c - radius * unit}) {
            if (arc) {
                const double theta = std::atan2(foot.y() - c.y(), foot.x() - c.x());
                if (!inSweep(theta, arc->startAngle, arc->sweep, 1e-9))
                    continue;
            }
            const double f = distance(foot, p);
            if (distance(foot, base) > minSeparation && f <= tolerance && f < best.distance)
                best = candidate(SnapCandidate::Perpendicular, foot, f);
        }
    };
    index.forEachNearbyCircle(p, tolerance, [&](const SnapSpatialIndex::CircleEntry& circle) {
        feet(circle.center, circle.radius, nullptr);
    });
    index.forEachNearbyArc(p, tolerance, [&](const SnapSpatialIndex::ArcEntry& arc) {
        if (!SnapSpatialIndex::excluded(arc, exclusion))
            feet(arc.center, arc.radius, &arc);
    });
    return best;
}

SnapCandidate extensionTrackingSnap(const SnapSpatialIndex& index, const QPointF& p, const QPointF& base,
                                    double tolerance, double viewScale)
{
    SnapCandidate best;
    const double minSeparation = std::max(worldTolerance(0.75, viewScale), 1e-9);
    const QPointF dir = p - base;
    if (std::hypot(dir.x(), dir.y()) <= minSeparation)
        return best;
    const auto tryPoint = [&](const QPointF& q) {
        if (!std::isfinite(q.x()) || !std::isfinite(q.y()))
            return;
        if (distance(q, base) <= minSeparation || QPointF::dotProduct(q - base, dir) <= 0.0)
            return;
        const double d = distance(q, p);
        if (d <= tolerance && d < best.distance)
            best = candidate(SnapCandidate::Extension, q, d);
    };
    index.forEachNearbySegment(p, tolerance, [&](const SnapSpatialIndex::SegmentEntry& s) {
        const QPointF d = s.end - s.start;
        const double l = std::hypot(d.x(), d.y());
        if (l <= 1e-12)
            return;
        // Straight sides may be tracked a little beyond their ends; sampled curve pieces not.
        const double e = s.curveSample ? 0.0 : std::max(tolerance / l, 0.2);
        if (std::abs(d.x()) > 1e-12) {
            const double t = (base.x() - s.start.x()) / d.x();
            if (t >= -e && t <= 1.0 + e)
                tryPoint(QPointF(base.x(), s.start.y() + t * d.y()));
        }
        if (std::abs(d.y()) > 1e-12) {
            const double t = (base.y() - s.start.y()) / d.y();
            if (t >= -e && t <= 1.0 + e)
                tryPoint(QPointF(s.start.x() + t * d.x(), base.y()));
        }
    });
    index.forEachNearbyArc(p, tolerance, [&](const SnapSpatialIndex::ArcEntry& arc) {
        const QPointF c = arc.center;
        const double r = arc.radius;
        const auto onArc = [&](const QPointF& q) {
            const double theta = std::atan2(q.y() - c.y(), q.x() - c.x());
            if (inSweep(theta, arc.startAngle, arc.sweep, 1e-9))
                tryPoint(q);
        };
        if (r >= std::abs(base.x() - c.x())) {
            const double h = std::sqrt(std::max(r * r - (base.x() - c.x()) * (base.x() - c.x()), 0.0));
            onArc(QPointF(base.x(), c.y() + h));
            onArc(QPointF(base.x(), c.y() - h));
        }
        if (r >= std::abs(base.y() - c.y())) {
            const double h = std::sqrt(std::max(r * r - (base.y() - c.y()) * (base.y() - c.y()), 0.0));
            onArc(QPointF(c.x() + h, base.y()));
            onArc(QPointF(c.x() - h, base.y()));
        }
    });
    return best;
}

namespace {

struct NearbySegment
{
    QPointF start;
    QPointF end;
    int owner = -1;
    double distance = 0.0;
};

struct NearbyCurve
{
    QPointF center;
    double radius = 0.0;
    bool isArc = false;
    SnapSpatialIndex::ArcEntry arc;
    int owner = -1;
    double distance = 0.0;
};

// Keeps the `count` nearest (selection, not a full sort).
template <class T>
void keepNearest(std::vector<T>& list, std::size_t count)
{
    if (list.size() <= count)
        return;
    std::nth_element(list.begin(), list.begin() + std::ptrdiff_t(count) - 1, list.end(),
                     [](const T& a, const T& b) { return a.distance < b.distance; });
    list.resize(count);
}

bool within(const QPointF& a, const QPointF& b, double tolerance)
{
    return distance(a, b) <= tolerance;
}

// End points of the first piece that touch an end of the second: joints of one entity.
int joints(const QPointF (&first)[2], const QPointF (&second)[2], QPointF (&out)[2])
{
    int n = 0;
    for (const QPointF& e : first) {
        if (within(e, second[0], 1e-6) || within(e, second[1], 1e-6))
            out[n++] = e;
    }
    return n;
}

} // namespace

SnapCandidate intersectionSnap(const SnapSpatialIndex& index, const QPointF& p, double radius,
                               const SnapSpatialIndex::Exclusion* exclusion)
{
    SnapCandidate best;
    if (!(radius > 0.0))
        return best;
    const double tol = std::max(radius * 0.01, 1e-6);

    std::vector<NearbySegment> segments;
    index.forEachNearbySegment(p, radius, [&](const SnapSpatialIndex::SegmentEntry& s) {
        if (!s.snappable || SnapSpatialIndex::excluded(s, exclusion))
            return;
        const QPointF d = s.end - s.start;
        const double l2 = QPointF::dotProduct(d, d);
        const double t = l2 <= 1e-18 ? 0.0 : std::clamp(QPointF::dotProduct(p - s.start, d) / l2, 0.0, 1.0);
        const double dist = distance(p, s.start + t * d);
        if (dist <= radius)
            segments.push_back({s.start, s.end, s.owner, dist});
    });
    std::vector<NearbyCurve> curves;
    index.forEachNearbyCircle(p, radius, [&](const SnapSpatialIndex::CircleEntry& c) {
        if (c.radius <= 0.0)
            return;
        const double dist = std::abs(distance(p, c.center) - c.radius);
        if (dist <= radius) {
            NearbyCurve curve;
            curve.center = c.center;
            curve.radius = c.radius;
            curve.owner = c.owner;
            curve.distance = dist;
            curves.push_back(curve);
        }
    });
    index.forEachNearbyArc(p, radius, [&](const SnapSpatialIndex::ArcEntry& a) {
        if (SnapSpatialIndex::excluded(a, exclusion))
            return;
        const double dist = std::abs(distance(p, a.center) - a.radius);
        if (dist <= radius)
            curves.push_back({a.center, a.radius, true, a, a.owner, dist});
    });
    keepNearest(segments, 64);
    keepNearest(curves, 32);

    const auto offer = [&](const QPointF& x, const QPointF* jointPoints, int jointCount) {
        if (!std::isfinite(x.x()) || !std::isfinite(x.y()))
            return;
        for (int k = 0; k < jointCount; ++k) {
            if (within(x, jointPoints[k], tol))
                return;
        }
        const double d = distance(x, p);
        if (d <= radius && d < best.distance)
            best = candidate(SnapCandidate::Intersection, x, d);
    };
    const auto onArc = [&](const NearbyCurve& c, const QPointF& x) {
        if (!c.isArc)
            return true;
        const double theta = std::atan2(x.y() - c.center.y(), x.x() - c.center.x());
        return inSweep(theta, c.arc.startAngle, c.arc.sweep, tol / std::max(c.radius, 1e-12));
    };

    // Segment with segment.
    for (std::size_t i = 0; i < segments.size(); ++i) {
        for (std::size_t j = i + 1; j < segments.size(); ++j) {
            const NearbySegment& a = segments[i];
            const NearbySegment& b = segments[j];
            QPointF x;
            if (QLineF(a.start, a.end).intersects(QLineF(b.start, b.end), &x) != QLineF::BoundedIntersection)
                continue;
            QPointF jointPoints[2];
            int count = 0;
            if (a.owner >= 0 && a.owner == b.owner)
                count = joints({a.start, a.end}, {b.start, b.end}, jointPoints);
            offer(x, jointPoints, count);
        }
    }
    // Curve with segment.
    for (const NearbyCurve& c : curves) {
        if (!(c.radius > 0.0))
            continue;
        for (const NearbySegment& s : segments) {
            const QPointF d = s.end - s.start;
            const double a = QPointF::dotProduct(d, d);
            if (a <= 1e-18)
                continue;
            const QPointF ac = s.start - c.center;
            const double b = 2.0 * QPointF::dotProduct(ac, d);
            const double cc = QPointF::dotProduct(ac, ac) - c.radius * c.radius;
            const double disc = b * b - 4.0 * a * cc;
            if (disc < -1e-9)
                continue;
            const double q = std::sqrt(std::max(disc, 0.0));
            const double t1 = (-b - q) / (2.0 * a);
            const double t2 = (q - b) / (2.0 * a);
            QPointF points[2];
            int n = 0;
            if (t1 >= -1e-9 && t1 <= 1.000000001)
                points[n++] = s.start + std::clamp(t1, 0.0, 1.0) * d;
            if (std::abs(t2 - t1) > 1e-9 && t2 >= -1e-9 && t2 <= 1.000000001)
                points[n++] = s.start + std::clamp(t2, 0.0, 1.0) * d;
            QPointF jointPoints[2];
            int count = 0;
            if (c.isArc && s.owner >= 0 && s.owner == c.owner)
                count = joints({s.start, s.end}, {c.arc.startPoint, c.arc.endPoint}, jointPoints);
            for (int k = 0; k < n; ++k) {
                if (onArc(c, points[k]))
                    offer(points[k], jointPoints, count);
            }
        }
    }
    // Curve with curve.
    for (std::size_t i = 0; i < curves.size(); ++i) {
        for (std::size_t j = i + 1; j < curves.size(); ++j) {
            const NearbyCurve& c1 = curves[i];
            const NearbyCurve& c2 = curves[j];
            const double r1 = c1.radius;
            const double r2 = c2.radius;
            if (!(r1 > 0.0) || !(r2 > 0.0))
                continue;
            const QPointF between = c2.center - c1.center;
            const double dd = std::hypot(between.x(), between.y());
            const double e = std::max({r1, r2, 1.0}) * 1e-12;
            if (!(dd > e && dd <= r1 + r2 + e && dd >= std::abs(r1 - r2) - e))
                continue;
            const double a = (dd * dd + r1 * r1 - r2 * r2) / (2.0 * dd);
            const double h2 = r1 * r1 - a * a;
            const double h = h2 > 0.0 ? std::sqrt(h2) : 0.0;
            const QPointF m = c1.center + between * (a / dd);
            const QPointF n(-between.y() / dd, between.x() / dd);
            QPointF points[2] = {m + h * n, m - h * n};
            const int count = h > e ? 2 : 1;
            QPointF jointPoints[2];
            int jointCount = 0;
            if (c1.isArc && c2.isArc && c1.owner >= 0 && c1.owner == c2.owner)
                jointCount = joints({c1.arc.startPoint, c1.arc.endPoint}, {c2.arc.startPoint, c2.arc.endPoint},
                                    jointPoints);
            for (int k = 0; k < count; ++k) {
                if (onArc(c1, points[k]) && onArc(c2, points[k]))
                    offer(points[k], jointPoints, jointCount);
            }
        }
    }
    return best;
}

QList<ExtensionSnapEngine::Anchor> extensionAnchors(const SnapSpatialIndex& index, const QPointF& cursor,
                                                    double radius, const SnapSpatialIndex::Exclusion* exclusion)
{
    QList<ExtensionSnapEngine::Anchor> anchors;
    const auto offer = [&anchors](const QPointF& point, const QPointF& direction) {
        const double len = std::hypot(direction.x(), direction.y());
        if (len > 1e-12)
            anchors.append(ExtensionSnapEngine::Anchor{point, direction / len});
    };
    index.forEachNearbySegment(cursor, radius, [&](const SnapSpatialIndex::SegmentEntry& s) {
        if (!s.snappable || s.curveSample || SnapSpatialIndex::excluded(s, exclusion))
            return;
        const QPointF d = s.end - s.start;
        if (std::hypot(d.x(), d.y()) <= 1e-12)
            return;
        offer(s.start, -d);
        offer(s.end, d);
    });
    index.forEachNearbyArc(cursor, radius, [&](const SnapSpatialIndex::ArcEntry& arc) {
        if (SnapSpatialIndex::excluded(arc, exclusion))
            return;
        // The tangents that leave the arc at its ends: backwards at the start, forwards at the end.
        const double sign = arc.sweep >= 0.0 ? 1.0 : -1.0;
        const double a0 = arc.startAngle;
        const double a1 = arc.startAngle + arc.sweep;
        offer(arc.startPoint, sign * QPointF(std::sin(a0), -std::cos(a0)));
        offer(arc.endPoint, sign * QPointF(-std::sin(a1), std::cos(a1)));
    });
    return anchors;
}

ExtensionSnapEngine::Targets extensionTargets(const SnapSpatialIndex& index, const QPointF& cursor,
                                              double radius, const SnapSpatialIndex::Exclusion* exclusion)
{
    ExtensionSnapEngine::Targets targets;
    index.forEachNearbySegment(cursor, radius, [&](const SnapSpatialIndex::SegmentEntry& s) {
        if (s.snappable && !SnapSpatialIndex::excluded(s, exclusion))
            targets.segments.append({s.start, s.end});
    });
    index.forEachNearbyCircle(cursor, radius, [&](const SnapSpatialIndex::CircleEntry& c) {
        targets.circles.append({c.center, c.radius});
    });
    index.forEachNearbyArc(cursor, radius, [&](const SnapSpatialIndex::ArcEntry& a) {
        if (!SnapSpatialIndex::excluded(a, exclusion))
            targets.arcs.append({a.center, a.radius, a.startAngle, a.sweep});
    });
    return targets;
}

SnapCandidate extensionSnap(const SnapSpatialIndex& index, ExtensionSnapEngine& engine, const QPointF& p,
                            double anchorRadius, double searchRadius, double viewScale, QList<QLineF>* guides,
                            const SnapSpatialIndex::Exclusion* exclusion, const QPointF* dragged)
{
    if (guides)
        guides->clear();
    engine.acquireAnchors(p, anchorRadius, extensionAnchors(index, p, anchorRadius, exclusion), dragged);
    if (engine.anchors.isEmpty())
        return {};
    const ExtensionSnapEngine::Targets targets = extensionTargets(index, p, searchRadius, exclusion);
    const ExtensionSnapEngine::Result result = engine.query(p, searchRadius, std::max(worldTolerance(0.75, viewScale), 1e-9),
                                                            targets.segments, targets.circles, targets.arcs);
    if (result.kind == 0)
        return {};
    if (guides)
        *guides = engine.guides(result);
    SnapCandidate out = candidate(SnapCandidate::Extension, result.point, result.distance);
    if (result.kind == 2 || result.kind == 3)
        out.kindMask = (1u << SnapCandidate::Intersection) | (1u << SnapCandidate::Extension);
    return out;
}

SnapCandidate topologySnap(const QList<TopologyMarker>& markers, const QPointF& p, double tolerance)
{
    static const QStringList pointFindings{QStringLiteral("APROX"), QStringLiteral("GAP"), QStringLiteral("T-GAP"),
                                           QStringLiteral("OPEN"), QStringLiteral("SEG-GAP")};
    SnapCandidate best;
    for (const TopologyMarker& marker : markers) {
        if (!pointFindings.contains(marker.type))
            continue;
        const double d = distance(marker.position, p);
        if (d <= tolerance && d < best.distance)
            best = candidate(SnapCandidate::Topology, marker.position, d);
    }
    return best;
}

} // namespace Corva::CadSnap
