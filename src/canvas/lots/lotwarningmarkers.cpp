#include "canvas/lots/lotwarningmarkers.h"

#include "canvas/canvasviewtransform.h"
#include "canvas/lots/lotspatialcache.h"
#include "model/lot/lot.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace Corva {

QList<LotWarningMarker> lotWarningMarkerPoints(const QList<Lot>& lots, const LotSpatialCache& cache,
                                               const QHash<int, QString>& markers, const CanvasViewTransform& view)
{
    QList<LotWarningMarker> out;
    QList<int> indices = markers.keys();
    std::sort(indices.begin(), indices.end());
    for (int i : std::as_const(indices)) {
        if (i < 0 || i >= lots.size())
            continue;
        const Lot& lot = lots[i];
        if (!lot.is_visible || lot.archived || lot.vertices.isEmpty())
            continue;
        if (lot.metrics_dirty)
            lot.recalcMetrics();
        const LotSpatialCacheEntry* e = cache.entry(i);
        const QPointF world = e ? e->interiorPoint : QPointF(lot.centro.x, lot.centro.y);
        out.append({i, view.worldToScreen(world)});
    }
    return out;
}

void paintLotWarningMarkers(QPainter& painter, const QList<LotWarningMarker>& markers, const QRectF& visibleArea)
{
    if (markers.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const LotWarningMarker& m : markers) {
        if (!visibleArea.contains(m.screen))
            continue;
        const QPointF p = m.screen;
        const QPolygonF diamond{p + QPointF(0, -15), p + QPointF(15, 0), p + QPointF(0, 15), p + QPointF(-15, 0)};
        painter.setPen(QPen(QColor(28, 24, 0, 230), 1.4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(QColor(255, 207, 24, 235));
        painter.drawPolygon(diamond);
        painter.setPen(QPen(QColor(10, 10, 10), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        painter.drawLine(p + QPointF(0, -8), p + QPointF(0, 3));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(10, 10, 10));
        painter.drawEllipse(p + QPointF(0, 9), 2.4, 2.4);
    }
    painter.restore();
}

int hitLotWarningMarker(const QList<LotWarningMarker>& markers, const QPointF& screenPos)
{
    int best = -1;
    double bestD2 = 0.0;
    for (const LotWarningMarker& m : markers) {
        const double dx = screenPos.x() - m.screen.x(), dy = screenPos.y() - m.screen.y();
        if (std::abs(dx) + std::abs(dy) > 23.0)
            continue;
        const double d2 = dx * dx + dy * dy;
        if (best < 0) {
            best = m.lotIndex;
            bestD2 = d2;
            continue;
        }
        const double smaller = std::min(d2, bestD2);
        if (std::abs(d2 - bestD2) <= 1e-12 * smaller) {
            best = std::max(best, m.lotIndex);
        } else if (d2 < bestD2) {
            best = m.lotIndex;
            bestD2 = d2;
        }
    }
    return best;
}

} // namespace Corva
