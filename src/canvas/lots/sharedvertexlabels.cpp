#include "canvas/lots/sharedvertexlabels.h"

#include "canvas/lots/lotspatialcache.h"
#include "model/lot/lot.h"
#include "model/lot/vertexlabelformat.h"


#include <cmath>

namespace Corva {

namespace {

std::pair<qint64, qint64> cellOf(const QPointF& p)
{
    return {static_cast<qint64>(std::floor(p.x() / SharedVertexGrid::cellSize)),
            static_cast<qint64>(std::floor(p.y() / SharedVertexGrid::cellSize))};
}

bool finitePoint(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

QPointF unitTowards(const Vec3& from, const Vec3& to)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double len = std::hypot(dx, dy);
    if (!(len >= 1e-12))
        return {};
    return {dx / len, dy / len};
}

double length(const QPointF& v)
{
    return std::hypot(v.x(), v.y());
}

} // namespace

void SharedVertexGrid::insert(int id, const QPointF& p)
{
    if (!finitePoint(p))
        return;
    m_cells[cellOf(p)].append({id, p});
}

int SharedVertexGrid::find(const QPointF& p) const
{
    if (!finitePoint(p) || m_cells.isEmpty())
        return -1;
    const auto [cx, cy] = cellOf(p);
    int best = -1;
    for (qint64 dx = -1; dx <= 1; ++dx) {
        for (qint64 dy = -1; dy <= 1; ++dy) {
            const auto it = m_cells.constFind({cx + dx, cy + dy});
            if (it == m_cells.constEnd())
                continue;
            for (const Entry& e : it.value())
                if (length(e.point - p) <= tolerance && (best < 0 || e.id < best))
                    best = e.id;
        }
    }
    return best;
}

SharedVertexLabelNumbering computeSharedVertexNumbering(const QList<SharedVertexRing>& rings,
                                                        const QString& prefix, bool alphabetic)
{
    SharedVertexLabelNumbering out;
    out.numbers.resize(rings.size());
    SharedVertexGrid grid;
    int next = 1;
    for (qsizetype li = 0; li < rings.size(); ++li) {
        const QList<Vertex>* ring = rings[li].vertices;
        const qsizetype n = ring ? ring->size() : 0;
        QList<int>& numbers = out.numbers[li];
        numbers.resize(n);
        if (n < 2)
            continue;
        for (qsizetype vi = 0; vi < n; ++vi) {
            const QPointF p(ring->at(vi).pos.x, ring->at(vi).pos.y);
            int id = grid.find(p);
            if (id < 0) {
                grid.insert(next, p);
                out.entries.insert(next, {next, formatProjectVertexLabel(QString::number(next), next - 1, prefix, alphabetic), {}});
                id = next++;
            }
            numbers[vi] = id;
        }
    }

    QHash<int, QList<QPointF>> directions;
    for (qsizetype li = 0; li < rings.size(); ++li) {
        const QList<Vertex>* ring = rings[li].vertices;
        const qsizetype n = ring ? ring->size() : 0;
        if (!rings[li].visible || n < 2 || out.numbers[li].size() != n)
            continue;
        for (qsizetype vi = 0; vi < n; ++vi) {
            const int number = out.numbers[li][vi];
            if (number < 0)
                continue;
            const Vec3& v = ring->at(vi).pos;
            const QPointF a = unitTowards(v, ring->at((vi + n - 1) % n).pos);
            const QPointF b = unitTowards(v, ring->at((vi + 1) % n).pos);
            QList<QPointF>& list = directions[number];
            if (length(a) > 1e-9)
                list.append(a);
            if (length(b) > 1e-9)
                list.append(b);
        }
    }
    for (auto it = directions.begin(); it != directions.end(); ++it) {
        QList<QPointF> pending = it.value();
        if (pending.size() <= 2)
            continue;
        // Edges running straight through the corner cancel in nearly opposite pairs; what is
        // left are the edges that bound the shared corner from outside.
        QList<QPointF> survivors;
        while (!pending.isEmpty()) {
            const QPointF v = pending.takeFirst();
            bool cancelled = false;
            for (qsizetype j = 0; j < pending.size(); ++j) {
                if (length(v + pending[j]) < 0.1) {
                    pending.removeAt(j);
                    cancelled = true;
                    break;
                }
            }
            if (!cancelled)
                survivors.append(v);
        }
        if (survivors.size() <= 1)
            continue;
        QPointF sum;
        for (const QPointF& v : std::as_const(survivors))
            sum += v;
        const double len = length(sum);
        if (len > 1e-9)
            out.entries[it.key()].outwardDirection = len < 1e-12 ? QPointF() : -sum / len;
    }
    return out;
}

SharedVertexLabelNumbering computeSharedVertexNumbering(const QList<Lot>& lots, const QString& prefix,
                                                        bool alphabetic)
{
    QList<SharedVertexRing> rings;
    rings.reserve(lots.size());
    for (const Lot& lot : lots)
        rings.append({&lot.vertices, lot.is_visible});
    return computeSharedVertexNumbering(rings, prefix, alphabetic);
}

void SharedVertexLabelCache::rebuildIfNeeded(const QList<Lot>* lots, bool shown, const QString& prefix,
                                             bool alphabetic)
{
    if (!m_dirty)
        return;
    const LotCachePerfTimer timer("cache vertices compartidos");
    m_numbering = {};
    if (lots && !lots->isEmpty() && shown)
        m_numbering = computeSharedVertexNumbering(*lots, prefix, alphabetic);
    m_dirty = false;
}

QList<std::pair<QPointF, int>> sharedVertexNumberPositions(const QList<Lot>& lots,
                                                           const SharedVertexLabelNumbering& numbering)
{
    QList<std::pair<QPointF, int>> out;
    QSet<int> seen;
    const qsizetype lotCount = std::min(lots.size(), numbering.numbers.size());
    for (qsizetype li = 0; li < lotCount; ++li) {
        const QList<Vertex>& ring = lots[li].vertices;
        const QList<int>& numbers = numbering.numbers[li];
        const qsizetype n = std::min(ring.size(), numbers.size());
        for (qsizetype vi = 0; vi < n; ++vi) {
            const int number = numbers[vi];
            if (number > 0 && !seen.contains(number)) {
                seen.insert(number);
                out.append({QPointF(ring[vi].pos.x, ring[vi].pos.y), number});
            }
        }
    }
    return out;
}

} // namespace Corva
