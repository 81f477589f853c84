#include "canvas/entities/baseentitypaint.h"

#include "cad/kit/hatch/dxfhatchrender.h"
#include "cad/kit/leader/dxfleadergeometry.h"
#include "canvas/entities/cadlinetypepaint.h"
#include "canvas/entities/cadprecisecurve.h"
#include "canvas/entities/canvaslayerlookup.h"
#include "canvas/entities/canvaspolylinelod.h"
#include "canvas/entities/canvasstroke.h"
#include "canvas/entities/hatchrendernotice.h"
#include "canvas/lots/lotpaintplan.h"
#include "dxf/acicolortable.h"
#include "model/entities/dxfhatch.h"
#include "model/entities/dxfleader.h"
#include "model/entities/linedata.h"
#include "model/entities/modelhatch.h"
#include "model/entities/modelleader.h"
#include "model/layers/layerdef.h"

#include <QHash>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

bool isRoadCrossSection(const LineData& line)
{
    return line.source_type.compare(QLatin1String("road_cross_section"), Qt::CaseInsensitive) == 0;
}

QColor rgbOrInvalid(int r, int g, int b, int a = 255)
{
    if (r < 0 || g < 0 || b < 0 || r > 255 || g > 255 || b > 255)
        return {};
    return QColor(r, g, b, std::clamp(a, 0, 255));
}

QColor fillColor(const LineData& line)
{
    return rgbOrInvalid(line.fill_r, line.fill_g, line.fill_b, line.fill_alpha);
}

double sanitizedDpr(double dpr)
{
    return std::isfinite(dpr) && dpr > 0.0 ? dpr : 1.0;
}

void paintPointSymbol(QPainter& painter, const QPointF& s, double radius, const QColor& ink)
{
    // The canvas's default survey symbol: a ring with a centre dot.
    QPen outline(ink, std::clamp(radius * 0.1, 0.9, 1.4), Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(s, radius, radius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    const double dot = std::max(radius * 0.2, 0.6);
    painter.drawEllipse(s, dot, dot);
    painter.setBrush(Qt::NoBrush);
}

void paintVertexGrips(QPainter& painter, const QList<Vertex>& vertices, const CanvasViewTransform& view)
{
    bool any = false;
    QPointF last;
    for (const Vertex& v : vertices) {
        const QPointF s = view.worldToScreen(QPointF(v.pos.x, v.pos.y));
        if (any) {
            const QPointF d = s - last;
            if (d.x() * d.x() + d.y() * d.y() < 36.0)
                continue;
        }
        paintCanvasGrip(painter, s, false);
        last = s;
        any = true;
    }
}

} // namespace

QColor baseContrastAdjusted(const QColor& c, bool darkTheme)
{
    if (!c.isValid())
        return c;
    if (darkTheme && c.red() <= 14 && c.green() <= 14 && c.blue() < 15)
        return QColor(255, 255, 255);
    if (!darkTheme && c.red() >= 241 && c.green() >= 241 && c.blue() > 240)
        return QColor(0, 0, 0);
    return c;
}

QColor baseEntityColor(const LineData& line, const LayerDef* layer, bool darkTheme)
{
    QColor c;
    if (line.color_r >= 0 && line.color_g >= 0 && line.color_b >= 0) {
        c = rgbOrInvalid(line.color_r, line.color_g, line.color_b);
    } else if (line.color_aci >= 0 && line.color_aci <= 255) {
        c = QColor::fromRgb(kAciColorTable[static_cast<size_t>(line.color_aci)] | 0xFF000000u);
    } else {
        c = darkTheme ? QColor(255, 255, 255) : QColor(0, 0, 0);
        if (layer && layer->color.isValid())
            c = layer->color;
        c = baseContrastAdjusted(c, darkTheme);
    }
    if (!isRoadCrossSection(line))
        c = baseContrastAdjusted(c, darkTheme);
    return c;
}

double canvasLineweightWidthPx(double w, double dpr)
{
    const double h = canvasHairlineWidth(dpr);
    if (!std::isfinite(w))
        return h;
    if (w < 0.275)
        return std::max(h, 6.0 * w);
    if (w < 0.375)
        return 3;
    if (w < 0.565)
        return 5;
    if (w < 0.75)
        return 7;
    if (w < 0.95)
        return 9;
    if (w < 1.13)
        return 11;
    if (w < 1.49)
        return 13;
    return 15;
}

const QPainterPath& baseGeometryDisplayPath(const BaseGeometryRenderCacheEntry& e, double deviceScale)
{
    const bool lodEligible = e.worldPoints.size() >= 512 && !e.hasBulges && !e.isCurve && !e.isSpline
                             && std::isfinite(deviceScale) && deviceScale > 0.0;
    if (!lodEligible)
        return e.worldPath;
    if (e.lodScale != deviceScale || e.lodPath.isEmpty()) {
        e.lodPath = CanvasPolylineLod::path(e.worldPoints, e.isClosed, 0.25 / deviceScale);
        e.lodScale = deviceScale;
    }
    return e.lodPath;
}

PreparedBaseEntity prepareBaseEntity(const BaseEntityPaintContext& ctx, int index,
                                     const BaseGeometryRenderCacheEntry* entry, BaseLayerMemo* memo)
{
    PreparedBaseEntity p;
    p.entityIndex = index;
    p.cacheEntry = entry;
    if (!ctx.lines || index < 0 || index >= ctx.lines->size())
        return p;
    const LineData& line = ctx.lines->at(index);

    const LayerDef* layer = nullptr;
    if (memo && memo->valid && memo->layerName == line.layer) {
        layer = memo->layer;
    } else {
        layer = ctx.layers ? ctx.layers->layerDefinition(line.layer) : nullptr;
        if (memo) {
            memo->layerName = line.layer;
            memo->layer = layer;
            memo->valid = true;
        }
    }
    const QColor color = baseEntityColor(line, layer, ctx.darkTheme);

    double width = 0.0;
    if (!ctx.zoomHairlineActive) {
        const double w = line.stroke_width > 0.01 ? line.stroke_width
                                                  : (layer && layer->stroke_width > 0.01 ? layer->stroke_width : 0.25);
        const bool highlighted = ctx.isHighlighted(index);
        if (ctx.lineweightDisplay) {
            width = canvasLineweightWidthPx(w, ctx.dpr);
            if (highlighted)
                width = std::max(width, 1.5);
        } else {
            width = highlighted ? 1.5 : (ctx.zoomHairlineMode ? 0.0 : canvasHairlineWidth(ctx.dpr));
        }
    }

    int lt = line.linetype_override >= 0 ? line.linetype_override : int(layer ? layer->linetype : CadLinetype::Continuous);
    double layerScale = 1.0;
    if (layer && std::isfinite(layer->linetype_scale))
        layerScale = std::clamp(layer->linetype_scale, 0.05, 100.0);
    double scale = line.linetype_scale_override > 0.0 ? line.linetype_scale_override : layerScale;
    // A pattern that repeats more often than every 2 pixels reads as a solid line.
    const QList<double> pattern = cadLinetypeRenderDashPattern(CadLinetype(lt));
    double sum = 0.0;
    for (double v : pattern)
        sum += std::abs(v);
    const double clampedScale = std::isfinite(scale) ? std::clamp(scale, 0.05, 100.0) : 1.0;
    if (!pattern.isEmpty() && std::max(ctx.view.scale(), 1e-9) * clampedScale * sum < 2.0)
        lt = 0;
    p.linetype = CadLinetype(lt);
    p.linetypeScale = scale;
    p.hasDashPattern = !cadLinetypeDashPattern(p.linetype).isEmpty();
    p.roadCrossSection = isRoadCrossSection(line);

    if (entry && !p.hasDashPattern && !p.roadCrossSection && !line.has_fill && line.hatch.isEmpty()
        && line.leader.isEmpty())
        p.displayPath = &baseGeometryDisplayPath(*entry, ctx.view.scale() * sanitizedDpr(ctx.dpr));

    QPen pen(QBrush(color), width, Qt::SolidLine, p.roadCrossSection ? Qt::FlatCap : Qt::RoundCap, Qt::RoundJoin);
    const double c = line.polyline_width;
    if (c > 0.0 && std::isfinite(c) && std::isfinite(ctx.view.scale()) && pen.widthF() < c * ctx.view.scale()) {
        pen.setWidthF(c * ctx.view.scale());
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setMiterLimit(100.0);
    }
    p.pen = pen;
    return p;
}

bool paintBaseSpecialGeometry(const BaseEntityPaintContext& ctx, QPainter& painter, const LineData& line,
                              const QTransform& worldToScreen, const QPen& pen, bool highlighted, bool hideGrips)
{
    if (line.leader.isEmpty() && line.hatch.isEmpty())
        return false;
    if (line.leader.isEmpty()) {
        const bool pdf = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
        Ui::ScopedHatchRenderDiagnostics diagnostics(ctx.noticeWidget, pdf || !ctx.noticeWidget);
        const QJsonObject hatch = DxfHatch::transformed(ModelHatch::data(line), worldToScreen);
        QColor fill = line.fill_uses_entity_color ? pen.color() : fillColor(line);
        fill = baseContrastAdjusted(fill, ctx.darkTheme);
        if (fill.isValid())
            fill.setAlpha(std::clamp(line.fill_alpha, 0, 255));
        const double lineWeight = hatch.value(QStringLiteral("line_weight")).toDouble(-1.0);
        const double patternWidth = lineWeight == 0.0 ? 0.0 : pen.widthF();
        DxfHatch::paint(&painter, hatch, fill.isValid() ? fill : pen.color(), patternWidth);
        const bool isHatch = line.entity_type.trimmed().compare(QLatin1String("HATCH"), Qt::CaseInsensitive) == 0;
        if (isHatch && highlighted) {
            painter.save();
            painter.setPen(canvasSelectionHaloPen(ctx.darkTheme, 3));
            painter.setBrush(Qt::NoBrush);
            const QPainterPath boundary = DxfHatch::boundary(hatch, true);
            painter.drawPath(boundary);
            if (!hideGrips)
                paintCanvasGrip(painter, boundary.boundingRect().center(), false);
            painter.restore();
        }
        return isHatch;
    }
    QJsonObject leader = DxfLeader::transformed(ModelLeader::data(line), worldToScreen);
    if (leader.value(QStringLiteral("text_color_aci")).toInt(-1) == 7)
        leader.insert(QStringLiteral("text_color"), baseContrastAdjusted(QColor(0, 0, 0), ctx.darkTheme).name());
    DxfLeader::paint(painter, leader, QPen(pen), canvasHairlineWidth(ctx.dpr));
    if (highlighted) {
        painter.save();
        painter.setPen(canvasSelectionHaloPen(ctx.darkTheme, 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(DxfLeader::path(leader));
        if (!hideGrips)
            for (const QPointF& v : DxfLeader::vertices(leader))
                paintCanvasGrip(painter, v, false);
        painter.restore();
    }
    return true;
}

void paintPreparedBaseEntity(const BaseEntityPaintContext& ctx, QPainter& painter, const PreparedBaseEntity& prepared,
                             const QTransform& worldToDevice, bool allowHighlight, bool hideGrips)
{
    const BaseGeometryRenderCacheEntry* e = prepared.cacheEntry;
    if (!e || !ctx.lines || prepared.entityIndex < 0 || prepared.entityIndex >= ctx.lines->size())
        return;
    const LineData& line = ctx.lines->at(prepared.entityIndex);
    if (line.vertices.isEmpty())
        return;
    const CanvasViewTransform& view = ctx.view;
    const bool highlighted = allowHighlight && ctx.isHighlighted(prepared.entityIndex);
    QPen pen = prepared.pen;
    applyCadGeometryLinetypeToPen(pen, prepared.linetype, prepared.linetypeScale, view.scale());
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QPen halo = canvasSelectionHaloPen(ctx.darkTheme, 7);

    if (paintBaseSpecialGeometry(ctx, painter, line, worldToDevice, pen, highlighted, hideGrips))
        return;

    const QPointF first(line.vertices.first().pos.x, line.vertices.first().pos.y);
    // Points and sub-pixel entities.
    if (e->isPoint || !ctx.subPixelDetail || (highlighted && !hideGrips)) {
        if (e->isPoint) {
            const double radius = std::max(view.scale() * ctx.surveyPointRadius, 0.5);
            const QPointF s = view.worldToScreen(first);
            paintPointSymbol(painter, s, radius, pen.color());
            if (highlighted) {
                painter.setPen(halo);
                painter.setBrush(Qt::NoBrush);
                painter.drawEllipse(s, 1.8 * radius, 1.8 * radius);
                if (!hideGrips)
                    paintCanvasGrip(painter, s, false);
            }
            return;
        }
    } else if (!line.has_fill && line.hatch.isEmpty()) {
        const double d = std::max(sanitizedDpr(ctx.dpr), 1.0);
        const double ext = view.scale() * std::max(e->bounds.width(), e->bounds.height());
        if (std::isfinite(ext) && d * ext < 0.5) {
            const double i = ext + std::max(pen.widthF(), 1.0);
            const QPointF c = view.worldToScreen(e->bounds.center());
            if (d * i > 2.5 && (pen.capStyle() == Qt::RoundCap || pen.joinStyle() == Qt::RoundJoin)) {
                if (const QImage* sprite = subPixelDotSprite(pen.color(), d * i, d)) {
                    const double half = sprite->width() / (2.0 * d);
                    painter.drawImage(c - QPointF(half, half), *sprite);
                }
            } else {
                painter.fillRect(QRectF(c.x() - i / 2, c.y() - i / 2, i, i), pen.color());
            }
            if (highlighted) {
                const double g = e->hasBulges ? halo.widthF() : halo.widthF() / d;
                painter.setPen(Qt::NoPen);
                painter.setBrush(halo.color());
                painter.drawEllipse(c, (ext + g) / 2.0, (ext + g) / 2.0);
                painter.setBrush(Qt::NoBrush);
            }
            return;
        }
    }

    const double linetypeScale = std::isfinite(prepared.linetypeScale)
                                     ? std::clamp(prepared.linetypeScale, 0.05, 100.0) : 1.0;
    const QSizeF widget = view.size();
    const QRectF clip = curveScreenClip(widget);
    const bool closedFill = line.has_fill && line.hatch.isEmpty();

    // Curves.
    if ((e->isCurve && line.radius > 0.0) || e->isEllipse) {
        const QPointF sc = view.worldToScreen(first);
        QPainterPath path;
        if (e->isEllipse) {
            const double r = std::hypot(line.major_axis_x, line.major_axis_y);
            const double k = std::clamp(std::abs(line.minor_ratio), 1e-6, 1.0);
            // An ellipse with a vanishing axis has nothing to draw, as a circle without radius.
            if (!(r > 1e-9) || !std::isfinite(r) || !(std::abs(line.minor_ratio) * r > 1e-9))
                return;
            const double rx = r * view.scale();
            path = canvasEllipseArcScreenPath(line, sc, rx, rx * k, clip);
        } else if (e->isArc) {
            const double rx = line.radius * view.scale();
            path = preciseArcScreenPath(sc, rx, rx, line.start_angle, line.end_angle, clip);
        } else {
            const double rx = line.radius * view.scale();
            path = CadPreciseCurve::ellipse(sc, rx, rx, 1.0, clip, 0.0, false);
        }
        const bool closedCurve = e->isCircle || (e->isEllipse && !e->isArc);
        if (closedFill && closedCurve && !path.isEmpty()) {
            painter.fillPath(path, fillColor(line));
        }
        cadPaintLinetypePath(painter, path, prepared.linetype, linetypeScale, view.scale(), pen, closedCurve, e->isArc);
        if (highlighted) {
            painter.save();
            painter.setPen(halo);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(path);
            if (!hideGrips) {
                const bool active = prepared.entityIndex == ctx.activeIndex;
                if (e->isArc) {
                    const int hot = prepared.entityIndex == ctx.arcGripGeometry ? ctx.hotArcGripKind : 0;
                    const QList<QPointF> grips = arcGripPoints(first, line.radius, line.start_angle, line.end_angle);
                    for (int k = 0; k < grips.size(); ++k)
                        paintCanvasGrip(painter, view.worldToScreen(grips[k]), hot == k + 1);
                } else if (e->isCircle && active) {
                    paintCanvasGrip(painter, sc, ctx.centreGripHot);
                    const double rx = line.radius * view.scale();
                    const QPointF quadrants[4] = {sc + QPointF(rx, 0), sc - QPointF(0, rx), sc - QPointF(rx, 0),
                                                  sc + QPointF(0, rx)};
                    for (int q = 0; q < 4; ++q)
                        paintCanvasGrip(painter, quadrants[q], ctx.hotQuadrant == q);
                } else {
                    paintCanvasGrip(painter, sc, active && ctx.centreGripHot);
                }
            }
            painter.restore();
        }
        return;
    }

    // Chains with arcs.
    if (e->hasBulges) {
        const QPainterPath path = buildScreenPathFromVertices(line.vertices, e->isClosed, view);
        if (closedFill && e->isClosed) {
            const QColor fc = fillColor(line);
            if (fc.isValid())
                painter.fillPath(path, fc);
        }
        painter.setBrush(Qt::NoBrush);
        if (prepared.hasDashPattern) {
            drawCadDashedVertexChain(painter, line.vertices, e->isClosed, prepared.linetype, prepared.linetypeScale,
                                     pen, {}, view);
        } else {
            painter.setPen(pen);
            strokeScenePath(painter, path);
        }
        if (highlighted) {
            painter.setPen(halo);
            painter.drawPath(path);
        }
    } else {
        // Straight chains.
        if (e->worldPoints.size() < 2)
            return;
        QPainterPath own;
        const QPainterPath* worldPath = nullptr;
        if (prepared.roadCrossSection || e->worldPath.isEmpty()) {
            own.moveTo(e->worldPoints.first());
            for (int i = 1; i < e->worldPoints.size(); ++i)
                own.lineTo(e->worldPoints[i]);
            if (e->isClosed)
                own.closeSubpath();
            worldPath = &own;
        } else {
            worldPath = prepared.displayPath ? prepared.displayPath : &e->worldPath;
        }
        if (worldPath->isEmpty())
            return;
        if (prepared.hasDashPattern) {
            QList<QPointF> screen;
            screen.reserve(e->worldPoints.size());
            for (const QPointF& w : e->worldPoints)
                screen.append(view.worldToScreen(w));
            QPainterPath sp;
            sp.moveTo(screen.first());
            for (int i = 1; i < screen.size(); ++i)
                sp.lineTo(screen[i]);
            if (e->isClosed)
                sp.closeSubpath();
            if (closedFill && e->isClosed) {
                const QColor fc = fillColor(line);
                if (fc.isValid())
                    painter.fillPath(sp, fc);
            }
            painter.setBrush(Qt::NoBrush);
            if (e->isSpline)
                cadPaintLinetypePath(painter, sp, prepared.linetype, linetypeScale, view.scale(), pen, false, false);
            else
                drawCadDashedPolylineOnCanvas(painter, screen, e->isClosed, prepared.linetype, prepared.linetypeScale,
                                              view.scale(), pen);
            if (highlighted) {
                painter.setPen(halo);
                painter.drawPath(sp);
            }
        } else {
            const double d = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
            painter.save();
            painter.setTransform(worldToDevice, true);
            if (closedFill && e->isClosed) {
                const QColor fc = fillColor(line);
                if (fc.isValid())
                    painter.fillPath(*worldPath, fc);
            }
            // Cosmetic pens keep their width in pixels under the world transform.
            QPen cosmetic(pen);
            cosmetic.setCosmetic(true);
            cosmetic.setWidthF(pen.widthF());
            painter.setPen(cosmetic);
            painter.setBrush(Qt::NoBrush);
            strokeScenePath(painter, *worldPath);
            if (highlighted) {
                QPen h(halo);
                h.setCosmetic(true);
                painter.setPen(h);
                painter.drawPath(*worldPath);
            }
            painter.restore();
            Q_UNUSED(d);
        }
    }
    if (highlighted && !hideGrips)
        paintVertexGrips(painter, line.vertices, view);
}

QList<QPointF> arcGripPoints(const QPointF& centre, double radius, double startDeg, double endDeg)
{
    if (!std::isfinite(radius) || !std::isfinite(startDeg) || !std::isfinite(endDeg))
        return {};
    double end = endDeg;
    if (end <= startDeg)
        end += 360.0 * (std::floor((startDeg - end) / 360.0) + 1.0);
    auto at = [&](double deg) {
        const double a = deg * M_PI / 180.0;
        return centre + QPointF(radius * std::cos(a), radius * std::sin(a));
    };
    return {at(startDeg), at((startDeg + end) / 2.0), at(end), centre};
}

int activeOrSelectedArcGeometryIndex(const QList<LineData>* lines, int activeIndex, const QSet<int>& selected)
{
    auto qualifies = [&](int i) {
        if (!lines || i < 0 || i >= lines->size())
            return false;
        const LineData& l = lines->at(i);
        return l.is_visible && l.entity_type.trimmed().compare(QLatin1String("ARC"), Qt::CaseInsensitive) == 0
               && !l.vertices.isEmpty() && l.radius > 0.0;
    };
    if (qualifies(activeIndex))
        return activeIndex;
    if (selected.size() == 1 && qualifies(*selected.cbegin()))
        return *selected.cbegin();
    return -1;
}

const QImage* subPixelDotSprite(const QColor& color, double diameter, double dpr)
{
    thread_local QHash<quint64, QImage> cache;
    double q = std::round(4.0 * diameter);
    if (!(q >= 2.0))
        q = 1.0;
    q = std::min(q, 65535.0);
    const quint64 key = (quint64(color.rgba()) << 16) | quint64(q);
    const auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return &it.value();
    if (cache.size() > 4096)
        cache.clear();
    const int side = static_cast<int>(std::ceil(q / 4.0)) + 2;
    QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        const double dia = q / 4.0;
        p.drawEllipse(QPointF(side / 2.0, side / 2.0), dia / 2.0, dia / 2.0);
    }
    img.setDevicePixelRatio(sanitizedDpr(dpr));
    return &cache.insert(key, img).value();
}

QTransform canvasWorldToScreen(const CanvasViewTransform& view)
{
    const QPointF o = view.centerPx() + view.pan();
    return QTransform(view.scale(), 0.0, 0.0, -view.scale(), o.x(), o.y());
}

void paintCanvasGrip(QPainter& painter, const QPointF& s, bool hot)
{
    painter.save();
    const double side = hot ? 10.5 : 7.5;
    QPen outline(hot ? QColor(255, 165, 0) : QColor(220, 235, 255), hot ? 1.2 : 1.0);
    painter.setPen(outline);
    painter.setBrush(hot ? QColor(255, 165, 0) : QColor(30, 144, 255));
    painter.drawRect(QRectF(s.x() - side / 2, s.y() - side / 2, side, side));
    painter.restore();
}

QPen canvasSelectionHaloPen(bool darkTheme, double width)
{
    QPen pen(darkTheme ? QColor(120, 200, 255, 110) : QColor(0, 120, 215, 90), width, Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    pen.setCosmetic(true);
    return pen;
}

} // namespace Corva
