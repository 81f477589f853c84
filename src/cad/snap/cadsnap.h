#pragma once

// The rule that keeps the better of two snap candidates, and the snap queries that need only
// the snap index: grid rounding, midpoints, midpoint guides, perpendicular feet and extension
// tracking. Tolerances are world distances (pixels divided by the view scale, clamped to at
// least 1e-6 before the division); `viewScale` is screen pixels per world unit.

#include "cad/geometry/extensionsnapengine.h"
#include "cad/snap/snapcandidate.h"
#include "cad/snap/snapspatialindex.h"

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QString>

#include <algorithm>
#include <cmath>

namespace Corva::CadSnap {

// Low: Segment; middle: Extension without the Intersection bit; high: everything else.
template <class Candidate>
int priorityClass(const Candidate& c)
{
    if (int(c.kind) == 4)
        return 0;
    if (int(c.kind) == 7 && !(c.kindMask & 0x20u))
        return 1;
    return 2;
}

// Keeps in `best` the better of `best` and `candidate`: the higher priority class, then the
// strictly smaller distance (a tie keeps best). Candidates within `mergeTolerance` of each
// other pool their kinds in the kept record's mask. Works for any record with kind, point,
// distance and kindMask (the model canvas's and the sheet designer's).
template <class Candidate>
void consider(Candidate& best, const Candidate& candidate, double mergeTolerance)
{
    if (int(candidate.kind) == 0)
        return;
    if (int(best.kind) == 0) {
        best = candidate;
        return;
    }
    const double d = std::hypot(best.point.x() - candidate.point.x(), best.point.y() - candidate.point.y());
    const auto mask = [](const Candidate& c) {
        return c.kindMask != 0 ? c.kindMask : decltype(c.kindMask)(1u << int(c.kind));
    };
    const auto oldMask = mask(best);
    const auto newMask = mask(candidate);
    const int oldClass = priorityClass(best);
    const int newClass = priorityClass(candidate);
    if (newClass > oldClass || (newClass == oldClass && candidate.distance < best.distance))
        best = candidate;
    if (d <= mergeTolerance)
        best.kindMask = oldMask | newMask;
}

// The point rounded to the snap grid of 50 world units (250 when 50 are under 10 px on screen);
// the point itself when even that is under 10 px.
QPointF snapToGrid(const QPointF& p, double viewScale);

SnapCandidate midpointSnap(const SnapSpatialIndex& index, const QPointF& p, double tolerance,
                           const SnapSpatialIndex::Exclusion* exclusion);

// The midpoint of a straight side or arc the cursor lies along: within `across` of the element
// and within `along` of its midpoint measured along it.
SnapCandidate midpointGuideSnap(const SnapSpatialIndex& index, const QPointF& p, double across,
                                double along, const SnapSpatialIndex::Exclusion* exclusion);

// The foot of the perpendicular from `base` onto nearby geometry, when the cursor is near it.
SnapCandidate perpendicularSnap(const SnapSpatialIndex& index, const QPointF& p, const QPointF& base,
                                double tolerance, double viewScale,
                                const SnapSpatialIndex::Exclusion* exclusion);

// Points on a nearby segment's line or arc level or plumb with `base`, ahead of it towards p.
SnapCandidate extensionTrackingSnap(const SnapSpatialIndex& index, const QPointF& p, const QPointF& base,
                                    double tolerance, double viewScale);

// The true crossing of two nearby segments, circles or arcs nearest to the cursor within
// `radius` (the radius itself included). Joints of consecutive pieces of one entity are not
// crossings; at most the 64 nearest segments and 32 nearest curves take part.
SnapCandidate intersectionSnap(const SnapSpatialIndex& index, const QPointF& p, double radius,
                               const SnapSpatialIndex::Exclusion* exclusion);

// The free ends of the straight segments (not pieces of sampled curves) and arcs within
// `radius` of the cursor, each with the direction leading away from its entity. The pieces of
// the entity being edited that meet its moved grip give none.
QList<ExtensionSnapEngine::Anchor> extensionAnchors(const SnapSpatialIndex& index, const QPointF& cursor,
                                                    double radius, const SnapSpatialIndex::Exclusion* exclusion);
// The segments, circles and arcs within `radius` that an extension may land on.
ExtensionSnapEngine::Targets extensionTargets(const SnapSpatialIndex& index, const QPointF& cursor,
                                              double radius, const SnapSpatialIndex::Exclusion* exclusion);

// Extensions of the segments and arcs whose ends the cursor visited: nearby ends within
// `anchorRadius` become the engine's anchors (never the dragged point), then the engine looks
// for an extension point, a crossing of two extensions or an extension meeting geometry within
// `searchRadius`. A crossing result carries the mask Intersection | Extension. `guides` (when
// given) is emptied and then receives the lines from the anchors to the result.
SnapCandidate extensionSnap(const SnapSpatialIndex& index, ExtensionSnapEngine& engine, const QPointF& p,
                            double anchorRadius, double searchRadius, double viewScale, QList<QLineF>* guides,
                            const SnapSpatialIndex::Exclusion* exclusion, const QPointF* dragged);

// One finding of the topology overlay as the snap sees it: its type label and marker position.
struct TopologyMarker
{
    QString type;
    QPointF position;
};

// The nearest point-located topology finding ("APROX", "GAP", "T-GAP", "OPEN", "SEG-GAP")
// within the tolerance.
SnapCandidate topologySnap(const QList<TopologyMarker>& markers, const QPointF& p, double tolerance);

} // namespace Corva::CadSnap
