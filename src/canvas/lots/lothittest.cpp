#include "canvas/lots/lothittest.h"

#include "canvas/canvasgeometry.h"
#include "canvas/canvasviewtransform.h"
#include "canvas/lots/lotspatialcache.h"
#include "model/lot/lot.h"

#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

bool hasArcs(const Lot& lot)
{
    if (lot.vertices.size() < 2)
        return false;
    return std::any_of(lot.vertices.cbegin(), lot.vertices.cend(),
                       [](const Vertex& v) { return std::abs(v.bulge) > 1e-10; });
}

// The closed ring on screen, arcs as sampled curves fine enough for pixel-level picking.
QPainterPath screenRingPath(const Lot& lot, const CanvasViewTransform& view)
{
    const double tol = 0.25 / std::max(view.scale(), 1e-12);
    const QList<QPointF> pts = sampledWorldPathPoints(lot.vertices, true, tol, 1024);
    QPainterPath path;
    for (int i = 0; i < pts.size(); ++i) {
        const QPointF s = view.worldToScreen(pts[i]);
        if (i == 0)
            path.moveTo(s);
        else
            path.lineTo(s);
    }
    path.closeSubpath();
    return path;
}

bool pickable(const QList<Lot>& lots, const LotSpatialCache& cache, int i)
{
    if (i < 0 || i >= lots.size() || !lots[i].is_visible)
        return false;
    const LotSpatialCacheEntry* e = cache.entry(i);
    return e && e->outline.size() > 2;
}

bool strokeContains(const QPainterPath& path, const QPointF& p, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path).contains(p);
}

} // namespace

bool pointInSampledOutline(const QPointF& p, const QList<QPointF>& ring)
{
    const qsizetype n = ring.size();
    bool inside = false;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF& a = ring[i];
        const QPointF& b = ring[(i + 1) % n];
        const QPointF e = b - a, d = p - a;
        const double cross = e.x() * d.y() - e.y() * d.x();
        const double dot = e.x() * d.x() + e.y() * d.y();
        if (std::abs(cross) <= 1e-9 && dot >= -1e-9 && dot <= e.x() * e.x() + e.y() * e.y() + 1e-9)
            return true;
        if ((a.y() > p.y()) != (b.y() > p.y())) {
            const double x = a.x() + (p.y() - a.y()) / (b.y() - a.y()) * (b.x() - a.x());
            if (x > p.x())
                inside = !inside;
        }
    }
    return inside;
}

double lotPickToleranceWorld(double scale, bool farZoomToleranceDisabled)
{
    const double f = farZoomToleranceDisabled ? 1.0 : 1e-9;
    return 6.0 / std::max(f, scale);
}

QList<int> lotHitCandidates(const QList<Lot>& lots, const LotSpatialCache& cache, const QPointF& world,
                            const CanvasViewTransform& view)
{
    QList<int> found;
    cache.search(QRectF(world, QSizeF(0, 0)), [&](int i) {
        if (!pickable(lots, cache, i))
            return true;
        const Lot& lot = lots[i];
        bool hit = false;
        if (hasArcs(lot)) {
            const QPainterPath path = screenRingPath(lot, view);
            const QPointF s = view.worldToScreen(world);
            hit = path.contains(s) || strokeContains(path, s, 3.0);
        } else {
            hit = pointInSampledOutline(world, cache.entry(i)->outline);
        }
        if (hit)
            found.append(i);
        return true;
    });
    std::sort(found.begin(), found.end(), [&lots](int a, int b) {
        const bool backA = lots[a]._sent_to_background, backB = lots[b]._sent_to_background;
        if (backA != backB)
            return !backA;
        return a > b;
    });
    return found;
}

int selectedLotHit(const QList<Lot>& lots, const LotSpatialCache& cache, const QSet<int>& selected,
                   const QPointF& world, const CanvasViewTransform& view, bool farZoomToleranceDisabled)
{
    if (selected.isEmpty())
        return -1;
    const double t = lotPickToleranceWorld(view.scale(), farZoomToleranceDisabled);
    const double f = farZoomToleranceDisabled ? 1.0 : 1e-9;
    int best = -1;
    for (int i : selected) {
        if (i <= best || !pickable(lots, cache, i))
            continue;
        const Lot& lot = lots[i];
        bool hit = false;
        if (hasArcs(lot)) {
            const QPainterPath path = screenRingPath(lot, view);
            const QPointF s = view.worldToScreen(world);
            hit = path.contains(s) || strokeContains(path, s, 2.0 * t * std::max(f, view.scale()));
        } else if (pointInSampledOutline(world, cache.entry(i)->outline)) {
            hit = true;
        } else {
            const QList<Vertex>& ring = lot.vertices;
            const qsizetype n = ring.size();
            for (qsizetype k = 0; k < n && !hit; ++k) {
                const QPointF a(ring[k].pos.x, ring[k].pos.y);
                const QPointF b(ring[(k + 1) % n].pos.x, ring[(k + 1) % n].pos.y);
                const QPointF q = std::hypot(b.x() - a.x(), b.y() - a.y()) < 1e-6 ? a : closestPointOnSegment(world, a, b);
                double d = std::hypot(world.x() - q.x(), world.y() - q.y());
                if (!std::isfinite(d))
                    d = 0.0;
                hit = d <= t;
            }
        }
        if (hit)
            best = i;
    }
    return best;
}

} // namespace Corva
