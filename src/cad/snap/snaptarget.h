#pragma once

// Where the cursor lands: the winning object snap among vertices (or survey points only),
// intersections, midpoints and midpoint guides, perpendicular feet and extension tracking from
// the previous point, circle centres and nearest points on segments, then the grid. Tolerances
// are screen pixels turned into world units with s = max(view scale, 1e-6); the winner is kept
// by CadSnap::consider, so weak kinds (segment points, plain extensions) never beat strong ones.

#include "cad/snap/snapcandidate.h"
#include "cad/snap/snapspatialindex.h"

#include <QPointF>

#include <optional>

namespace Corva {

struct SnapSwitches
{
    bool enabled = true;
    bool grid = false;
    bool vertices = true;
    bool segments = true;
    bool midpoints = true;
    bool intersections = false;
    bool perpendicular = false;
    bool extension = false;

    bool operator==(const SnapSwitches&) const = default;
};

struct SnapTargetQuery
{
    QPointF cursor;
    double viewScale = 1.0;
    bool objectSnap = true;                 // false: vertices, survey points and grid only
    std::optional<QPointF> from;            // previous point of the running tool
    const SnapSpatialIndex::Exclusion* dragged = nullptr; // the vertex being dragged
};

SnapCandidate resolveSnapTarget(const SnapSpatialIndex& index, const SnapSwitches& switches,
                                const SnapTargetQuery& query);

// The snap kind bit that a switch stands for (grid 1, vertices 2, midpoints 3, segments 4,
// intersections 5, perpendicular 6, extension 7): a current result whose mask (or kind, with
// mask 0) holds the bit of a switch just turned off must be cleared.
bool snapResultUsesKind(const SnapCandidate& result, int kind);

} // namespace Corva
