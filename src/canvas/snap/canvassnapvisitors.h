#pragma once

// What the canvas's snap queries read from the snap index around the cursor: the candidates
// along the relative-ortho ray, and the anchors and targets of the extension snap. The
// perpendicular snap walks the index with CadSnap::perpendicularSnap. World coordinates; every
// walk visits the entries whose boxes meet the square centre ± radius.

#include "cad/construct/relativeortho.h"
#include "cad/geometry/extensionsnapengine.h"
#include "cad/snap/snapcandidate.h"
#include "cad/snap/snapspatialindex.h"

#include <QList>
#include <QPointF>

namespace Corva::CanvasSnapVisitors {

// The canvas's object snap switches.
struct SnapSwitches
{
    bool vertices = true;
    bool segments = true;
    bool midpoints = true;
    bool intersections = true;
};

// Offers to `query` every vertex, segment midpoint, segment crossing, circle crossing and arc
// crossing on its ray within query.range of its constrained point. Survey points count even
// with vertex snapping off; circles and arcs only with segment or intersection snapping on.
void walkRelativeOrtho(const SnapSpatialIndex& index, RelativeOrtho::RaySnapQuery<SnapCandidate>& query,
                       const SnapSwitches& switches);

// The free ends of the straight segments (not pieces of sampled curves) and arcs within
// `radius` of the cursor, each with the direction leading away from its entity. The pieces of
// the entity being edited that meet its moved grip give none.
QList<ExtensionSnapEngine::Anchor> extensionAnchors(const SnapSpatialIndex& index, const QPointF& cursor,
                                                    double radius, const SnapSpatialIndex::Exclusion* exclusion);

// The segments, circles and arcs within `radius` that an extension may land on.
ExtensionSnapEngine::Targets extensionTargets(const SnapSpatialIndex& index, const QPointF& cursor,
                                              double radius, const SnapSpatialIndex::Exclusion* exclusion);

} // namespace Corva::CanvasSnapVisitors
