#pragma once

// Lot hit tests on the sampled outlines of the lot spatial cache. Pure functions: GUI thread
// callers hand in the cache and the view scale.

#include <QList>
#include <QPointF>
#include <QSet>

namespace Corva {

class Lot;
class LotSpatialCache;
class CanvasViewTransform;

// Inside or on an edge (cross ≤ 1e-9 and projection within the edge ± 1e-9) of the closed ring.
bool pointInSampledOutline(const QPointF& p, const QList<QPointF>& ring);

// The pick tolerance of 6 px in world units: 6 / max(f, scale), f = 1e-9, or 1 when the
// far-zoom tolerance is switched off by the environment.
double lotPickToleranceWorld(double scale, bool farZoomToleranceDisabled);

// Lots containing the point, topmost first: lots in front of those sent to the background,
// then the higher index first. Lots with arcs are tested on their screen path (with a 3 px
// stroke) so that arcs count exactly at any zoom.
QList<int> lotHitCandidates(const QList<Lot>& lots, const LotSpatialCache& cache, const QPointF& world,
                            const CanvasViewTransform& view);
// The largest selected lot index that contains the point or lies within the tolerance of its
// outline; −1 when none.
int selectedLotHit(const QList<Lot>& lots, const LotSpatialCache& cache, const QSet<int>& selected,
                   const QPointF& world, const CanvasViewTransform& view, bool farZoomToleranceDisabled);

} // namespace Corva
