#pragma once

// Warning markers on lots (doubtful fronts and the like): a yellow diamond with an exclamation
// mark at the lot's safe interior point. The messages are shown elsewhere; the canvas paints
// the marks and finds the one under the cursor.

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace Corva {

class Lot;
class LotSpatialCache;
class CanvasViewTransform;

struct LotWarningMarker
{
    int lotIndex = -1;
    QPointF screen;
};

// Markers of valid, visible, unarchived lots with vertices, at the safe interior point (or the
// centroid without a cache entry), in screen coordinates.
QList<LotWarningMarker> lotWarningMarkerPoints(const QList<Lot>& lots, const LotSpatialCache& cache,
                                               const QHash<int, QString>& markers, const CanvasViewTransform& view);
// Paints the markers whose point lies in `visibleArea`.
void paintLotWarningMarkers(QPainter& painter, const QList<LotWarningMarker>& markers, const QRectF& visibleArea);
// The marker within |dx| + |dy| ≤ 23 px of the screen point, nearest first (equal distances:
// the larger lot index); −1 when none.
int hitLotWarningMarker(const QList<LotWarningMarker>& markers, const QPointF& screenPos);

} // namespace Corva
