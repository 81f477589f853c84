#include "model/lot/sharedvertexnumbering.h"

#include "model/lot/lot.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace Corva {

namespace {

// Cell size 2e-5 m is twice the match tolerance, so a match always lies in the vertex's cell or
// one of its eight neighbours.
constexpr double kCellSize = 2e-5;
constexpr double kTolerance = 1e-5;
// Beyond this the cell index would not fit a signed 64-bit integer; such vertices (and
// non-finite ones) get a number of their own.
constexpr double kMaxCellIndex = 4e18;

bool matches(double x, double y, double ex, double ey)
{
    return std::fabs(x - ex) <= kTolerance && std::fabs(y - ey) <= kTolerance;
}

struct CellKey
{
    std::int64_t cx;
    std::int64_t cy;
    bool operator==(const CellKey&) const = default;
};

struct CellKeyHash
{
    std::size_t operator()(const CellKey& key) const noexcept
    {
        // 64-bit mix of the two indices (splitmix64 finaliser over a combination).
        std::uint64_t h = static_cast<std::uint64_t>(key.cx) * 0x9E3779B97F4A7C15ULL ^
                          (static_cast<std::uint64_t>(key.cy) + 0x632BE59BD9B4E019ULL);
        h ^= h >> 30;
        h *= 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 27;
        h *= 0x94D049BB133111EBULL;
        h ^= h >> 31;
        return static_cast<std::size_t>(h);
    }
};

struct GridEntry
{
    double x;
    double y;
    int number;
};

// The hash grid of the fast shared form; lives for one call.
class SharedVertexGrid
{
public:
    explicit SharedVertexGrid(std::size_t expected) { m_cells.reserve(expected); }

    // The smallest number among the entries of the nine cells around (x, y) that match, or 0.
    int find(double x, double y, const CellKey& cell) const
    {
        int best = 0;
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const auto it = m_cells.find(CellKey{cell.cx + dx, cell.cy + dy});
                if (it == m_cells.end()) {
                    continue;
                }
                for (const GridEntry& entry : it->second) {
                    if (matches(x, y, entry.x, entry.y) && (best == 0 || entry.number < best)) {
                        best = entry.number;
                    }
                }
            }
        }
        return best;
    }

    void add(const CellKey& cell, double x, double y, int number)
    {
        m_cells[cell].push_back(GridEntry{x, y, number});
    }

private:
    std::unordered_map<CellKey, std::vector<GridEntry>, CellKeyHash> m_cells;
};

struct UniquePos
{
    double x;
    double y;
    int number;
};

bool cellOf(double x, double y, CellKey& cell)
{
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return false;
    }
    const double sx = x / kCellSize;
    const double sy = y / kCellSize;
    if (std::fabs(sx) >= kMaxCellIndex || std::fabs(sy) >= kMaxCellIndex) {
        return false;
    }
    cell.cx = static_cast<std::int64_t>(std::floor(sx));
    cell.cy = static_cast<std::int64_t>(std::floor(sy));
    return true;
}

// Whether a label reads exactly as the decimal text of `number`, without building that text:
// this runs for every vertex after every synchronisation.
bool labelEquals(const QString& label, int number)
{
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof(digits), number);
    if (ec != std::errc()) {
        return label == QString::number(number);
    }
    return label == QLatin1String(digits, static_cast<qsizetype>(end - digits));
}

bool labelsMatch(const QList<Vertex>& vertices, const QList<int>& numbers)
{
    if (vertices.size() != numbers.size()) {
        return false;
    }
    for (qsizetype i = 0; i < vertices.size(); ++i) {
        if (!labelEquals(vertices.at(i).id, numbers.at(i))) {
            return false;
        }
    }
    return true;
}

bool envDisablesGrid()
{
    return qEnvironmentVariableIsSet("CORVANTIS_DISABLE_SHARED_VERTEX_GRID");
}

} // namespace

void SharedVertexNumbering::detail::applyIds(Lot& lot, const QList<int>& numbers)
{
    if (labelsMatch(std::as_const(lot).vertices, numbers)) {
        return;
    }
    const qsizetype count = std::min(lot.vertices.size(), numbers.size());
    for (qsizetype i = 0; i < count; ++i) {
        lot.vertices[i].id = QString::number(numbers.at(i));
    }
    lot.metrics_dirty = true;
}

void SharedVertexNumbering::renumberShared(QList<Lot>& lots)
{
    qsizetype total = 0;
    for (const Lot& lot : std::as_const(lots)) {
        total += lot.vertices.size();
    }
    SharedVertexGrid grid(static_cast<std::size_t>(total));
    int next = 1;
    QList<int> numbers;
    for (qsizetype li = 0; li < lots.size(); ++li) {
        const QList<Vertex>& vertices = std::as_const(lots).at(li).vertices;
        numbers.clear();
        numbers.reserve(vertices.size());
        for (const Vertex& vertex : vertices) {
            const double x = vertex.pos.x;
            const double y = vertex.pos.y;
            CellKey cell{0, 0};
            if (!cellOf(x, y, cell)) {
                numbers.append(next++);
                continue;
            }
            const int found = grid.find(x, y, cell);
            if (found > 0) {
                numbers.append(found);
            } else {
                grid.add(cell, x, y, next);
                numbers.append(next++);
            }
        }
        // Only a lot whose labels change is written, so the lot list is detached from other
        // holders (undo snapshots) only when something changes.
        if (!labelsMatch(vertices, numbers)) {
            detail::applyIds(lots[li], numbers);
        }
    }
}

void SharedVertexNumbering::renumberSharedReference(QList<Lot>& lots)
{
    std::vector<UniquePos> unique;
    int next = 1;
    for (Lot& lot : lots) {
        lot.metrics_dirty = true;
        for (Vertex& vertex : lot.vertices) {
            const double x = vertex.pos.x;
            const double y = vertex.pos.y;
            int number = 0;
            for (const UniquePos& pos : unique) {
                if (matches(x, y, pos.x, pos.y)) {
                    number = pos.number;
                    break;
                }
            }
            if (number == 0) {
                number = next++;
                unique.push_back(UniquePos{x, y, number});
            }
            vertex.id = QString::number(number);
        }
    }
}

void SharedVertexNumbering::renumberPerimetric(QList<Lot>& lots)
{
    QList<int> numbers;
    for (qsizetype li = 0; li < lots.size(); ++li) {
        const Lot& lot = std::as_const(lots).at(li);
        const qsizetype n = lot.vertices.size();
        if (n == 0) {
            continue;
        }
        bool same = true;
        for (qsizetype i = 0; same && i < n; ++i) {
            same = labelEquals(lot.vertices.at(i).id, static_cast<int>(i + 1));
        }
        if (same) {
            continue;
        }
        numbers.resize(n);
        for (qsizetype i = 0; i < n; ++i) {
            numbers[i] = static_cast<int>(i + 1);
        }
        detail::applyIds(lots[li], numbers);
    }
}

void SharedVertexNumbering::renumberPerimetricReference(QList<Lot>& lots)
{
    for (Lot& lot : lots) {
        lot.metrics_dirty = true;
        for (qsizetype i = 0; i < lot.vertices.size(); ++i) {
            lot.vertices[i].id = QString::number(i + 1);
        }
    }
}

void SharedVertexNumbering::renumber(QList<Lot>& lots, bool shared)
{
    static const bool reference = envDisablesGrid();
    if (shared) {
        reference ? renumberSharedReference(lots) : renumberShared(lots);
    } else {
        reference ? renumberPerimetricReference(lots) : renumberPerimetric(lots);
    }
}

} // namespace Corva
