#include "canvas/snap/canvassnapvisitors.h"

#include "cad/snap/cadsnap.h"

#include <cmath>
#include <numbers>

namespace Corva::CanvasSnapVisitors {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The angle of q about the centre lies on the arc, measured from its start in the direction of
// its sweep.
bool onArc(const SnapSpatialIndex::ArcEntry& arc, const QPointF& q)
{
    const double a = std::atan2(q.y() - arc.center.y(), q.x() - arc.center.x());
    const double from = arc.sweep >= 0.0 ? a - arc.startAngle : arc.startAngle - a;
    return std::fmod(from + 2.0 * kTwoPi, kTwoPi) <= std::abs(arc.sweep) + 1e-9;
}

} // namespace

void walkRelativeOrtho(const SnapSpatialIndex& index, RelativeOrtho::RaySnapQuery<SnapCandidate>& query,
                       const SnapSwitches& switches)
{
    const QPointF k = query.ray.point;
    const double radius = query.range;
    index.forEachNearbyVertex(k, radius, [&](const SnapSpatialIndex::VertexEntry& v) {
        if (!switches.vertices && !v.isSurveyPoint)
            return;
        SnapCandidate c;
        c.kind = SnapCandidate::Vertex;
        c.point = v.position;
        query.consider(c);
    });
    index.forEachNearbySegment(k, radius, [&](const SnapSpatialIndex::SegmentEntry& s) {
        if (switches.midpoints && s.hasMidpoint) {
            SnapCandidate c;
            c.kind = SnapCandidate::Midpoint;
            c.point = (s.start + s.end) / 2.0;
            query.consider(c);
        }
        if (!s.snappable)
            return;
        const SnapCandidate::Kind kind = switches.intersections ? SnapCandidate::Intersection
                                         : switches.segments    ? SnapCandidate::Segment
                                                                : SnapCandidate::None;
        if (kind == SnapCandidate::None)
            return;
        query.segment(s.start, s.end, kind);
        // Both switches on: the crossing is offered as both kinds and the choice rule decides.
        if (switches.segments && switches.intersections)
            query.segment(s.start, s.end, SnapCandidate::Segment);
    });
    if (!switches.segments && !switches.intersections)
        return;
    const SnapCandidate::Kind curveKind = switches.intersections ? SnapCandidate::Intersection : SnapCandidate::Segment;
    index.forEachNearbyCircle(k, radius, [&](const SnapSpatialIndex::CircleEntry& circle) {
        query.circle(circle.center, circle.radius, curveKind);
    });
    index.forEachNearbyArc(k, radius, [&](const SnapSpatialIndex::ArcEntry& arc) {
        query.circle(arc.center, arc.radius, curveKind, [&](const QPointF& q) { return onArc(arc, q); });
    });
}

QList<ExtensionSnapEngine::Anchor> extensionAnchors(const SnapSpatialIndex& index, const QPointF& cursor,
                                                    double radius, const SnapSpatialIndex::Exclusion* exclusion)
{
    return CadSnap::extensionAnchors(index, cursor, radius, exclusion);
}

ExtensionSnapEngine::Targets extensionTargets(const SnapSpatialIndex& index, const QPointF& cursor,
                                              double radius, const SnapSpatialIndex::Exclusion* exclusion)
{
    return CadSnap::extensionTargets(index, cursor, radius, exclusion);
}

} // namespace Corva::CanvasSnapVisitors
