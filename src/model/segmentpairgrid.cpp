#include "model/segmentpairgrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Corva {

namespace {

bool finiteBox(const SegmentPairGrid::Box& b)
{
    return std::isfinite(b[0]) && std::isfinite(b[1]) && std::isfinite(b[2]) && std::isfinite(b[3]);
}

// A box spanning more cells than this is compared with every other box instead of being
// spread over the grid (a very long side among short ones).
constexpr std::int64_t kMaxCellsPerBox = 1024;
// Cells per axis are kept below this so cell indices stay small integers.
constexpr double kMaxCellsPerAxis = 1048576.0;

} // namespace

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
    const double half = margin * 0.5;

    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0, sumSize = 0.0;
    int finiteCount = 0;
    for (const Box& b : boxes) {
        if (!finiteBox(b))
            continue;
        if (finiteCount == 0) {
            minX = b[0];
            minY = b[1];
            maxX = b[2];
            maxY = b[3];
        } else {
            minX = std::min(minX, b[0]);
            minY = std::min(minY, b[1]);
            maxX = std::max(maxX, b[2]);
            maxY = std::max(maxY, b[3]);
        }
        sumSize += std::max(b[2] - b[0], b[3] - b[1]);
        ++finiteCount;
    }
    if (finiteCount < 2)
        return;
    const double extent = std::max(maxX - minX, maxY - minY);
    double cell = sumSize / finiteCount;
    cell = std::max({cell, 2.0 * margin, extent / kMaxCellsPerAxis, 1e-9});
    // Coordinates or sizes beyond the range of a double give no usable cell: every box is then
    // compared with every later one, so no pair is lost.
    const bool scanAll = !std::isfinite(cell);

    const auto cellOf = [&](double v, double origin) {
        return std::int64_t(std::floor((v - origin) / cell));
    };
    std::unordered_map<std::uint64_t, std::vector<int>> grid;
    std::vector<int> oversized;
    std::vector<std::array<std::int64_t, 4>> ranges(size_t(n), {0, -1, 0, -1});
    std::vector<char> isOversized(size_t(n), 0);
    const auto key = [](std::int64_t cx, std::int64_t cy) {
        return (std::uint64_t(std::uint32_t(cx)) << 32) | std::uint64_t(std::uint32_t(cy));
    };
    for (int i = 0; i < n; ++i) {
        const Box& b = boxes[i];
        if (!finiteBox(b))
            continue;
        if (scanAll) {
            isOversized[size_t(i)] = 1;
            oversized.push_back(i);
            continue;
        }
        const std::int64_t x0 = cellOf(b[0] - half, minX), x1 = cellOf(b[2] + half, minX);
        const std::int64_t y0 = cellOf(b[1] - half, minY), y1 = cellOf(b[3] + half, minY);
        ranges[size_t(i)] = {x0, x1, y0, y1};
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerBox) {
            isOversized[size_t(i)] = 1;
            oversized.push_back(i);
            continue;
        }
        for (std::int64_t cx = x0; cx <= x1; ++cx)
            for (std::int64_t cy = y0; cy <= y1; ++cy)
                grid[key(cx, cy)].push_back(i);
    }

    const auto near = [&](int i, int j) {
        const Box& a = boxes[i];
        const Box& b = boxes[j];
        return a[0] - margin <= b[2] && b[0] - margin <= a[2] && a[1] - margin <= b[3] &&
               b[1] - margin <= a[3];
    };
    std::vector<int> stamp(size_t(n), -1);
    std::vector<int> candidates;
    for (int i = 0; i < n; ++i) {
        if (!finiteBox(boxes[i]))
            continue;
        candidates.clear();
        const auto consider = [&](int j) {
            if (j <= i || stamp[size_t(j)] == i)
                return;
            stamp[size_t(j)] = i;
            if (near(i, j))
                candidates.push_back(j);
        };
        if (isOversized[size_t(i)]) {
            for (int j = i + 1; j < n; ++j)
                if (finiteBox(boxes[j]))
                    consider(j);
        } else {
            const auto& r = ranges[size_t(i)];
            for (std::int64_t cx = r[0]; cx <= r[1]; ++cx) {
                for (std::int64_t cy = r[2]; cy <= r[3]; ++cy) {
                    const auto it = grid.find(key(cx, cy));
                    if (it == grid.end())
                        continue;
                    for (int j : it->second)
                        consider(j);
                }
            }
            for (int j : oversized)
                consider(j);
        }
        std::sort(candidates.begin(), candidates.end());
        for (int j : candidates)
            visit(i, j);
    }
}

} // namespace Corva
