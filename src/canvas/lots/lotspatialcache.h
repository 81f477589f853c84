#pragma once

// Per-lot geometry the lot pass reuses every frame (bounds with arcs, boundary samples, centroid,
// vertex mean, a safe interior point) and an index of the lot bounds that answers which lots can
// touch a world rectangle. Rebuilt lazily after the lot list changed.
//
// Threads: rebuilt on the GUI thread only; once built, any number of paint workers may read it
// while the GUI thread waits for them.

#include "canvas/lots/lotlabelmeasures.h"
#include "core/rtree.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointF>
#include <QRectF>


namespace Corva {

class Lot;

struct LotSpatialCacheEntry
{
    QRectF bounds;
    QPointF vertexMean;
    QPointF interiorPoint;
    QPointF centroid;
    QList<QPointF> outline; // closed ring samples (chord tolerance 0.01, ≤ 1024 segments per arc)
};

class LotSpatialCache
{
public:
    void markDirty() { m_dirty = true; }
    bool dirty() const { return m_dirty; }
    void rebuildIfNeeded(const QList<Lot>* lots);

    const QList<LotSpatialCacheEntry>& entries() const { return m_entries; }
    // Lots whose bounds meet the rectangle (edges included), in the tree's search order (no
    // duplicates); callers that need an order sort the answer.
    QList<int> query(const QRectF& worldRect) const;
    // Calls `visit(index)` for every lot whose bounds meet the rectangle until it returns false.
    template <class Visit>
    void search(const QRectF& worldRect, Visit&& visit) const
    {
        const QRectF r = worldRect.normalized();
        const double lo[2] = {r.left(), r.top()};
        const double hi[2] = {r.right(), r.bottom()};
        m_index.Search(lo, hi, visit);
    }
    // The largest label overrides of the lots, gathered with the entries.
    const LotLabelOverrideExtents& labelOverrides() const { return m_labelOverrides; }
    const LotSpatialCacheEntry* entry(int index) const
    {
        return index >= 0 && index < m_entries.size() ? &m_entries[index] : nullptr;
    }

    using Index = RTree<int, double, 2, double, 8, 4>;

private:
    QList<LotSpatialCacheEntry> m_entries;
    Index m_index;
    LotLabelOverrideExtents m_labelOverrides;
    bool m_dirty = true;
};

LotSpatialCacheEntry lotSpatialCacheEntry(const Lot& lot);

// Rebuild timing of the lot caches: started only while CORVANTIS_PERF_CANVAS is set, and logged
// as "[PerfCanvas] <what> <ms> ms" when it goes out of scope (also when a rebuild throws).
class LotCachePerfTimer
{
public:
    explicit LotCachePerfTimer(const char* what);
    ~LotCachePerfTimer();
    LotCachePerfTimer(const LotCachePerfTimer&) = delete;
    LotCachePerfTimer& operator=(const LotCachePerfTimer&) = delete;

private:
    const char* m_what;
    QElapsedTimer m_clock;
};

} // namespace Corva
