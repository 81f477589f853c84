#pragma once

#include <QList>

#include <array>
#include <functional>

namespace Corva {

// Pairs of boxes that lie within a reach of each other, found through a hash grid instead of
// testing every pair. Boxes are minimum x, minimum y, maximum x, maximum y; a box with a
// non-finite member never pairs. The visitor gets each candidate pair (i, j) with i < j once,
// ordered by i and then j; every pair whose boxes are at most `reach` apart on both axes is
// among them (a few farther pairs may be too, so the visitor keeps its own exact test).
class SegmentPairGrid
{
public:
    using Box = std::array<double, 4>;

    static void forEachNearPair(const QList<Box>& boxes, double reach,
                                const std::function<void(int, int)>& visit);
};

} // namespace Corva
