#include "cad/snap/snaptarget.h"

#include "cad/snap/cadsnap.h"

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

SnapCandidate fromIndexResult(const SnapSpatialIndex::SnapResult& r, SnapCandidate::Kind kind)
{
    SnapCandidate c;
    if (r.kind == 0)
        return c;
    c.kind = kind;
    c.point = r.point;
    c.distance = r.distance;
    return c;
}

bool nearDragged(const SnapCandidate& c, const SnapSpatialIndex::Exclusion* dragged)
{
    return dragged && std::hypot(c.point.x() - dragged->point.x(), c.point.y() - dragged->point.y()) <= 1e-9;
}

} // namespace

bool snapResultUsesKind(const SnapCandidate& result, int kind)
{
    if (result.kind == SnapCandidate::None)
        return false;
    if (result.kindMask != 0)
        return (result.kindMask & (1u << kind)) != 0;
    return int(result.kind) == kind;
}

SnapCandidate resolveSnapTarget(const SnapSpatialIndex& index, const SnapSwitches& sw,
                                const SnapTargetQuery& q)
{
    const double s = std::max(q.viewScale, 1e-6);
    const QPointF p = q.cursor;
    if (sw.enabled) {
        const double h = std::max(0.5 / s, 1e-8);
        SnapCandidate best;
        const QPointF* ignore = q.dragged ? &q.dragged->point : nullptr;
        SnapCandidate vertex = fromIndexResult(sw.vertices ? index.queryNearestVertex(p, 12 / s, ignore)
                                                           : index.queryNearestSurveyPoint(p, 12 / s, ignore),
                                               SnapCandidate::Vertex);
        if (!nearDragged(vertex, q.dragged))
            CadSnap::consider(best, vertex, h);
        if (q.objectSnap) {
            if (sw.intersections)
                CadSnap::consider(best, CadSnap::intersectionSnap(index, p, 10 / s, q.dragged), h);
            if (sw.midpoints) {
                CadSnap::consider(best, CadSnap::midpointSnap(index, p, 10 / s, q.dragged), h);
                CadSnap::consider(best, CadSnap::midpointGuideSnap(index, p, 15 / s, 45 / s, q.dragged), h);
            }
            if (sw.perpendicular && q.from)
                CadSnap::consider(best, CadSnap::perpendicularSnap(index, p, *q.from, 15 / s, s, q.dragged), h);
            if (sw.extension && q.from) {
                const SnapCandidate ext = CadSnap::extensionTrackingSnap(index, p, *q.from, 15 / s, s);
                CadSnap::consider(best, ext, h);
                if (ext.kind != SnapCandidate::None && (ext.kindMask & (1u << SnapCandidate::Intersection))) {
                    SnapCandidate asIntersection = ext;
                    asIntersection.kind = SnapCandidate::Intersection;
                    CadSnap::consider(best, asIntersection, h);
                }
            }
            if (sw.vertices && !sw.segments && best.kind == SnapCandidate::None) {
                const SnapCandidate centre = fromIndexResult(index.queryNearestCircleCenter(p, 15 / s, ignore),
                                                             SnapCandidate::Vertex);
                if (!nearDragged(centre, q.dragged))
                    CadSnap::consider(best, centre, h);
            }
            if (sw.segments)
                CadSnap::consider(best, fromIndexResult(index.queryNearestSegment(p, 15 / s, q.dragged),
                                                        SnapCandidate::Segment), h);
        }
        if (best.kind != SnapCandidate::None)
            return best;
    }
    if (sw.grid) {
        double g = 50.0 * s;
        if (g < 10.0)
            g *= 5.0;
        if (g >= 10.0) {
            const double step = g / s;
            SnapCandidate c;
            c.kind = SnapCandidate::Grid;
            c.point = QPointF(std::round(p.x() / step) * step, std::round(p.y() / step) * step);
            c.distance = std::hypot(c.point.x() - p.x(), c.point.y() - p.y());
            return c;
        }
    }
    return {};
}

} // namespace Corva
