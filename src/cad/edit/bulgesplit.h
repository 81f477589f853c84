#pragma once

#include "core/vec3.h"

namespace Corva {

// A curved side split in two at the point of its arc closest (by angle) to a given position.
struct BulgeSplit
{
    // False for a straight side: nothing to split along an arc.
    bool valid = false;
    // The split point on the arc; its elevation interpolated between the ends.
    Vec3 point;
    // Bulge of the side from the start to the split point, and from there to the end. Both
    // parts keep the arc's centre and radius, so the shape does not change.
    double firstBulge = 0.0;
    double secondBulge = 0.0;
    // Fraction of the sweep at the split point, 0..1; a position outside the sweep snaps to
    // the nearer end.
    double fraction = 0.0;
};

BulgeSplit splitBulgeSegmentAtClosestPoint(const Vec3& start, const Vec3& end, double bulge,
                                           const Vec3& position);

} // namespace Corva
