#include "model/spatial/segmentpairgrid.h"

#include "model/spatial/boxhashgrid.h"

#include <cmath>

namespace Corva {

void SegmentPairGrid::forEachNearPair(const QList<Box>& boxes, double reach,
                                      const std::function<void(int, int)>& visit)
{
    const int n = int(boxes.size());
    if (n < 2 || !visit)
        return;
    if (!std::isfinite(reach) || reach < 0.0)
        reach = 0.0;
    // Grown a little so that rounding never drops a pair the exact test would accept.
    const double margin = reach * (1.0 + 1e-9) + 1e-9;
    // Cells at least twice the margin keep each grown query within a few cells.
    const BoxHashGrid grid(boxes, 2.0 * margin);
    for (int i = 0; i < n; ++i) {
        const Box& b = boxes[i];
        if (!(std::isfinite(b[0]) && std::isfinite(b[1]) && std::isfinite(b[2]) &&
              std::isfinite(b[3])))
            continue;
        // The grid answers in ascending order, so pairs come out ordered by i and then j.
        const QList<int> found =
            grid.query({b[0] - margin, b[1] - margin, b[2] + margin, b[3] + margin});
        for (int j : found)
            if (j > i)
                visit(i, j);
    }
}

} // namespace Corva
