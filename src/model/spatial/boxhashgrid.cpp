#include "model/spatial/boxhashgrid.h"

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

bool finiteBox(const BoxHashGrid::Box& b)
{
    return std::isfinite(b[0]) && std::isfinite(b[1]) && std::isfinite(b[2]) && std::isfinite(b[3]);
}

constexpr std::int64_t kMaxCellsPerBox = 1024;
constexpr double kCellsPerAxis = 1048576.0;

std::uint64_t cellKey(std::int64_t cx, std::int64_t cy)
{
    return (std::uint64_t(std::uint32_t(cx)) << 32) | std::uint64_t(std::uint32_t(cy));
}

} // namespace

BoxHashGrid::BoxHashGrid(const QList<Box>& boxes, double minCell) : m_boxes(boxes)
{
    double maxX = 0.0, maxY = 0.0, sumSize = 0.0;
    int count = 0;
    for (const Box& b : boxes) {
        if (!finiteBox(b))
            continue;
        if (count == 0) {
            m_originX = b[0];
            m_originY = b[1];
            maxX = b[2];
            maxY = b[3];
        } else {
            m_originX = std::min(m_originX, b[0]);
            m_originY = std::min(m_originY, b[1]);
            maxX = std::max(maxX, b[2]);
            maxY = std::max(maxY, b[3]);
        }
        sumSize += std::max(b[2] - b[0], b[3] - b[1]);
        ++count;
    }
    if (count == 0)
        return;
    const double extent = std::max(maxX - m_originX, maxY - m_originY);
    if (!(minCell > 0.0))
        minCell = 0.0;
    m_cell = std::max({sumSize / count, minCell, extent / kCellsPerAxis, 1e-9});
    m_empty = false;
    // Coordinates or sizes beyond the range of a double give no usable cell: every query then
    // scans all boxes, so none is lost.
    if (!std::isfinite(m_cell)) {
        m_scanAll = true;
        return;
    }
    m_maxCell = std::int64_t(std::floor(extent / m_cell)) + 1;
    m_firstCell.assign(size_t(boxes.size()), {0, 0});
    for (int i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        if (!finiteBox(b))
            continue;
        const std::int64_t x0 = std::int64_t(std::floor((b[0] - m_originX) / m_cell));
        const std::int64_t x1 = std::int64_t(std::floor((b[2] - m_originX) / m_cell));
        const std::int64_t y0 = std::int64_t(std::floor((b[1] - m_originY) / m_cell));
        const std::int64_t y1 = std::int64_t(std::floor((b[3] - m_originY) / m_cell));
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerBox) {
            m_oversized.push_back(i);
            continue;
        }
        m_firstCell[size_t(i)] = {x0, y0};
        for (std::int64_t cx = x0; cx <= x1; ++cx)
            for (std::int64_t cy = y0; cy <= y1; ++cy)
                m_cells[cellKey(cx, cy)].push_back(i);
    }
}

QList<int> BoxHashGrid::query(const Box& box) const
{
    QList<int> out;
    if (m_empty || !(box[0] <= box[2]) || !(box[1] <= box[3]))
        return out;
    const auto meets = [&](int i) {
        const Box& b = m_boxes[i];
        return b[0] <= box[2] && box[0] <= b[2] && b[1] <= box[3] && box[1] <= b[3];
    };
    const auto clampCell = [&](double v, double origin) -> std::int64_t {
        const double c = std::floor((v - origin) / m_cell);
        if (c < 0.0)
            return 0;
        return c > double(m_maxCell) ? m_maxCell : std::int64_t(c);
    };
    // Query boxes far outside every item meet nothing.
    if (box[2] < m_originX || box[3] < m_originY)
        return out;
    const std::int64_t x0 = m_scanAll ? 0 : clampCell(box[0], m_originX);
    const std::int64_t x1 = m_scanAll ? 0 : clampCell(box[2], m_originX);
    const std::int64_t y0 = m_scanAll ? 0 : clampCell(box[1], m_originY);
    const std::int64_t y1 = m_scanAll ? 0 : clampCell(box[3], m_originY);
    std::vector<int> found;
    if (m_scanAll ||
        (x1 - x0 + 1) * (y1 - y0 + 1) > std::int64_t(m_cells.size()) + kMaxCellsPerBox) {
        for (int i = 0; i < m_boxes.size(); ++i)
            if (finiteBox(m_boxes[i]) && meets(i))
                found.push_back(i);
    } else {
        for (std::int64_t cx = x0; cx <= x1; ++cx) {
            for (std::int64_t cy = y0; cy <= y1; ++cy) {
                const auto it = m_cells.find(cellKey(cx, cy));
                if (it == m_cells.end())
                    continue;
                for (int i : it->second) {
                    // Only the first cell the box and the query share reports the box.
                    const auto& first = m_firstCell[size_t(i)];
                    if (cx == std::max(first.first, x0) && cy == std::max(first.second, y0) &&
                        meets(i))
                        found.push_back(i);
                }
            }
        }
        for (int i : m_oversized)
            if (meets(i))
                found.push_back(i);
        std::sort(found.begin(), found.end());
    }
    out.reserve(qsizetype(found.size()));
    for (int i : found)
        out.append(i);
    return out;
}

} // namespace Corva
