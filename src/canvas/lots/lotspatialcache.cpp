#include "canvas/lots/lotspatialcache.h"

#include "canvas/canvasgeometry.h"
#include "model/lot/lot.h"
#include "canvas/lots/lotinteriorpoint.h"

#include <QDebug>
#include <QElapsedTimer>

namespace Corva {

LotSpatialCacheEntry lotSpatialCacheEntry(const Lot& lot)
{
    LotSpatialCacheEntry e;
    if (lot.vertices.isEmpty())
        return e;
    e.bounds = vertexChainWorldBounds(lot.vertices, true);
    QPointF sum;
    QList<QPointF> raw;
    raw.reserve(lot.vertices.size());
    for (const Vertex& v : lot.vertices) {
        sum += QPointF(v.pos.x, v.pos.y);
        raw.append(QPointF(v.pos.x, v.pos.y));
    }
    e.vertexMean = sum / lot.vertices.size();
    e.centroid = polygonCentroidPoint(lot.vertices);
    e.outline = sampledWorldPathPoints(lot.vertices, true, 0.01, 1024);
    if (e.outline.isEmpty())
        e.outline = raw;
    e.interiorPoint = safeInteriorPoint(lot.vertices);
    return e;
}

void LotSpatialCache::rebuildIfNeeded(const QList<Lot>* lots)
{
    if (!m_dirty)
        return;
    const LotCachePerfTimer timer("cache espacial de lotes");
    m_dirty = false;
    m_entries.clear();
    m_index.RemoveAll();
    m_labelOverrides = lotLabelOverrideExtents(lots);
    if (lots && !lots->isEmpty()) {
        m_entries.reserve(lots->size());
        for (int i = 0; i < lots->size(); ++i) {
            const Lot& lot = lots->at(i);
            m_entries.append(lotSpatialCacheEntry(lot));
            // A lot without vertices never enters the index.
            if (lot.vertices.isEmpty())
                continue;
            const QRectF& b = m_entries.last().bounds;
            const double lo[2] = {b.left(), b.top()};
            const double hi[2] = {b.left() + b.width(), b.top() + b.height()};
            m_index.Insert(lo, hi, i);
        }
    }
}

LotCachePerfTimer::LotCachePerfTimer(const char* what) : m_what(what)
{
    static const bool perf = qEnvironmentVariableIsSet("CORVANTIS_PERF_CANVAS");
    if (perf)
        m_clock.start();
}

LotCachePerfTimer::~LotCachePerfTimer()
{
    if (m_clock.isValid())
        qInfo().noquote() << QStringLiteral("[PerfCanvas] %1 %2 ms")
                                 .arg(QLatin1String(m_what))
                                 .arg(m_clock.nsecsElapsed() / 1e6, 0, 'f', 2);
}

QList<int> LotSpatialCache::query(const QRectF& worldRect) const
{
    QList<int> found;
    search(worldRect, [&found](int i) {
        found.append(i);
        return true;
    });
    return found;
}

} // namespace Corva
