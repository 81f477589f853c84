#pragma once

// Per-lot geometry the lot pass reuses every frame (bounds with arcs, boundary samples, centroid,
// vertex mean, a safe interior point) and an index of the lot bounds that answers which lots can
// touch a world rectangle. Rebuilt lazily after the lot list changed.
//
// Threads: rebuilt on the GUI thread only; once built, any number of paint workers may read it
// while the GUI thread waits for them.

#include "model/spatial/boxhashgrid.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <memory>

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
    // Lots whose bounds meet the rectangle (edges included), ascending.
    QList<int> query(const QRectF& worldRect) const;

private:
    QList<LotSpatialCacheEntry> m_entries;
    std::unique_ptr<BoxHashGrid> m_index;
    bool m_dirty = true;
};

LotSpatialCacheEntry lotSpatialCacheEntry(const Lot& lot);

} // namespace Corva
