#pragma once

#include <QList>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corva {

// A hash grid over boxes (minimum x, minimum y, maximum x, maximum y) that answers which boxes
// meet a query box, so that searches around one item do not scan the whole drawing. Boxes with
// a non-finite member are never found.
class BoxHashGrid
{
public:
    using Box = std::array<double, 4>;

    // `minCell` is the least cell size: callers that query boxes grown by a fixed reach pass
    // about twice that reach so a query never spans many small cells.
    explicit BoxHashGrid(const QList<Box>& boxes, double minCell = 0.0);

    // Positions of the boxes that meet `box` (edges included), ascending.
    QList<int> query(const Box& box) const;

private:
    QList<Box> m_boxes;
    std::unordered_map<std::uint64_t, std::vector<int>> m_cells;
    std::vector<int> m_oversized;
    // First cell (x, y) of each box spread over the grid, so a query meeting it in several cells
    // takes it from one of them only.
    std::vector<std::pair<std::int64_t, std::int64_t>> m_firstCell;
    double m_originX = 0.0;
    double m_originY = 0.0;
    double m_cell = 1.0;
    std::int64_t m_maxCell = 0;
    bool m_empty = true;
    bool m_scanAll = false;
};

} // namespace Corva
