#include "canvas/entities/polylinepaint.h"

#include "canvas/entities/baseentitypaint.h"
#include "canvas/entities/cadlinetypepaint.h"
#include "canvas/entities/canvaslayerlookup.h"
#include "canvas/entities/canvasstroke.h"
#include "canvas/entities/polylinerendercache.h"
#include "canvas/canvasgeometry.h"
#include "canvas/lots/lotpaintplan.h"
#include "model/entities/polylinedata.h"
#include "model/layers/layerdef.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

QColor roleDefaultColor(const PolylineData& pl)
{
    if (pl.type == QLatin1String("street_projection_first"))
        return QColor(198, 40, 40);
    if (pl.type == QLatin1String("street_projection"))
        return QColor(255, 0, 0);
    if (pl.type == QLatin1String("offset_interior"))
        return QColor(78, 205, 196);
    if (pl.type == QLatin1String("offset_exterior"))
        return QColor(255, 107, 107);
    return QColor(231, 76, 60);
}

QRectF pointBounds(const QList<Vec3>& pts)
{
    if (pts.isEmpty())
        return {};
    double x0 = pts.first().x, x1 = x0, y0 = pts.first().y, y1 = y0;
    for (const Vec3& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

bool sameXyz(const Vec3& a, const Vec3& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz <= 1e-12;
}

} // namespace

QList<Vec3> polylineGripPreviewPoints(const PolylineData& pl, const PolylineGripDrag& drag)
{
    QList<Vec3> pts = pl.points;
    if (!drag.active)
        return pts;
    if (drag.vertexIndex >= 0 && drag.vertexIndex < pts.size()) {
        pts[drag.vertexIndex].x = drag.current.x();
        pts[drag.vertexIndex].y = drag.current.y();
    } else if (drag.segmentIndex >= 0 && drag.segmentIndex + 1 < pts.size() && !drag.bulgeMode) {
        const QPointF d = drag.current - drag.start;
        for (int k : {drag.segmentIndex, drag.segmentIndex + 1}) {
            pts[k].x += d.x();
            pts[k].y += d.y();
        }
    }
    return pts;
}

double polylineGripPreviewBulge(const PolylineData& pl, const PolylineGripDrag& drag)
{
    const int s = drag.segmentIndex;
    if (s < 0 || s + 1 >= pl.points.size())
        return 0.0;
    const Vec3& a = pl.points[s];
    const Vec3& b = pl.points[s + 1];
    const double L = std::hypot(b.x - a.x, b.y - a.y);
    if (!(L >= 1e-9))
        return 0.0;
    const QPointF mid((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
    const QPointF normal((b.y - a.y) / L, -(b.x - a.x) / L);
    const QPointF rel = drag.current - mid;
    const double h = rel.x() * normal.x() + rel.y() * normal.y();
    return 2.0 * h / L;
}

QList<double> polylineGripPreviewBulges(const PolylineData& pl, const PolylineGripDrag& drag)
{
    if (!drag.active || !drag.bulgeMode || drag.segmentIndex < 0 || drag.segmentIndex + 1 >= pl.points.size())
        return pl.bulges;
    PolylineData copy = pl;
    copy.setBulgeAt(drag.segmentIndex, polylineGripPreviewBulge(pl, drag));
    return copy.bulges;
}

QColor polylineInkColor(const PolylineData& pl, const QColor& layerColor, bool selected)
{
    QColor c;
    if (pl.color_r >= 0 && pl.color_g >= 0 && pl.color_b >= 0) {
        if (pl.color_r <= 255 && pl.color_g <= 255 && pl.color_b <= 255)
            c = QColor(pl.color_r, pl.color_g, pl.color_b);
    } else {
        c = layerColor.isValid() ? layerColor : roleDefaultColor(pl);
    }
    if (selected && c.isValid())
        c = c.lightness() >= 145 ? c.darker(160) : c.lighter(160);
    return c;
}

double polylinePenWidth(const PolylineData& pl, double layerStrokeWidth, const PolylinePaintContext& ctx,
                        bool selected)
{
    if (ctx.zoomHairlineActive)
        return 0.0;
    const double w = pl.stroke_width > 0.01
                         ? pl.stroke_width
                         : (std::isfinite(layerStrokeWidth) && layerStrokeWidth > 0.01 ? layerStrokeWidth : 0.25);
    if (!ctx.lineweightDisplay)
        return selected ? 2.0 : (ctx.zoomHairlineMode ? 0.0 : canvasHairlineWidth(ctx.dpr));
    const double width = canvasLineweightWidthPx(w, ctx.dpr);
    return selected ? std::max(width, 2.0) : width;
}

double polylineQueryMargin(double scale, double labelMargin)
{
    return std::max(2.0 / std::max(scale, 1e-9), 1.0) + std::max(labelMargin, 0.5);
}

void paintPolylines(QPainter& painter, const PolylinePaintContext& ctx, const QList<int>& candidates)
{
    if (!ctx.polylines || ctx.polylines->isEmpty())
        return;
    const CanvasViewTransform& view = ctx.view;
    const double m = polylineQueryMargin(view.scale(), ctx.labelMargin);
    const QRectF visible = view.visibleWorldRect().normalized();
    const QRectF query = visible.adjusted(-m, -m, m, m);
    for (int i : candidates) {
        if (i < 0 || i >= ctx.polylines->size())
            continue;
        const PolylineData& pl = ctx.polylines->at(i);
        const bool dragged = ctx.grip.active && i == ctx.activeIndex;
        const QList<Vec3> pts = dragged ? polylineGripPreviewPoints(pl, ctx.grip) : pl.points;
        if (!pl.is_visible || pts.size() < 2)
            continue;
        QList<double> bulges = dragged ? polylineGripPreviewBulges(pl, ctx.grip) : pl.bulges;
        if (bulges.size() != pts.size())
            bulges.clear();
        bool arcs = false;
        for (int k = 0; k + 1 < bulges.size() && !arcs; ++k)
            arcs = std::abs(bulges[k]) > 1e-10;

        bool closed = false;
        const PolylineRenderCacheEntry* entry = ctx.cache ? ctx.cache->entry(i) : nullptr;
        if (!dragged && entry) {
            if (!entry->valid || !entry->bounds.intersects(query))
                continue;
            closed = entry->closed;
        } else {
            if (!pointBounds(pts).adjusted(-m, -m, m, m).intersects(visible))
                continue;
            closed = pts.size() >= 4 && sameXyz(pts.first(), pts.last());
        }
        const bool selected = i == ctx.activeIndex || ctx.selected.contains(i);
        const LayerDef* layer = ctx.layers ? ctx.layers->layerDefinition(pl.layer) : nullptr;
        const QColor color = polylineInkColor(pl, layer ? layer->color : QColor(), selected);
        const bool offset = pl.type == QLatin1String("offset_interior") || pl.type == QLatin1String("offset_exterior");
        const int lt = pl.linetype_override >= 0 ? pl.linetype_override : int(layer ? layer->linetype : CadLinetype::Continuous);
        double ltScale = pl.linetype_scale_override;
        if (!(ltScale > 0.0))
            ltScale = layer && std::isfinite(layer->linetype_scale) ? std::clamp(layer->linetype_scale, 0.05, 100.0) : 1.0;

        QList<Vertex> chain;
        if (arcs) {
            chain.reserve(pts.size());
            for (int k = 0; k < pts.size(); ++k) {
                Vertex v;
                v.pos = pts[k];
                v.bulge = k + 1 < pts.size() ? bulges[k] : 0.0;
                chain.append(v);
            }
        }
        QPainterPath path;
        QList<QPointF> screen;
        if (arcs) {
            path = buildScreenPathFromVertices(chain, closed, view);
        } else {
            screen.reserve(pts.size());
            for (const Vec3& p : pts)
                screen.append(view.worldToScreen(QPointF(p.x, p.y)));
            path.moveTo(screen.first());
            for (int k = 1; k < screen.size(); ++k)
                path.lineTo(screen[k]);
            if (closed)
                path.closeSubpath();
        }
        if (closed && pl.has_fill && pl.fill_r >= 0 && pl.fill_r <= 255 && pl.fill_g >= 0 && pl.fill_g <= 255
            && pl.fill_b >= 0 && pl.fill_b <= 255)
            painter.fillPath(path, QColor(pl.fill_r, pl.fill_g, pl.fill_b, std::clamp(pl.fill_alpha, 0, 255)));

        const double width = polylinePenWidth(pl, layer ? layer->stroke_width : 0.0, ctx, selected);
        QPen pen(QBrush(color), width, offset ? Qt::DashLine : Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(pen);
        if (lt != 0) {
            if (arcs) {
                screen.clear();
                for (const QPointF& w : sampledWorldPathPoints(chain, false))
                    screen.append(view.worldToScreen(w));
            }
            drawCadDashedPolylineOnCanvas(painter, screen, closed, CadLinetype(lt), ltScale, view.scale(), pen);
        } else {
            strokeScenePath(painter, path);
        }
        if (selected) {
            painter.save();
            painter.setPen(canvasSelectionHaloPen(ctx.darkTheme, 7));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(path);
            painter.restore();
        }
    }
}

} // namespace Corva
