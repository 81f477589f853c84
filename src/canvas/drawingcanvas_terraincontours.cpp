#include "canvas/drawingcanvas.h"

#include "app/appconfig.h"
#include "cad/kit/contour/contourlabeltext.h"
#include "cad/kit/survey/surveypointstyle.h"
#include "canvas/stroke/softscenestroke.h"
#include "canvas/terrain/terraincontourlabels.h"
#include "model/maps/terrain/terraincontourset.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Corva;

namespace {

bool contourLineShown(const TerrainContourSet& set, const TerrainContourLine& line)
{
    return line.major ? set.major_visible : set.minor_visible;
}

QRectF visibleWorldRectOf(const CanvasViewTransform& view)
{
    return QRectF(view.screenToWorld(QPointF(0, 0)),
                  view.screenToWorld(QPointF(view.size().width(), view.size().height())))
        .normalized();
}

} // namespace

void DrawingCanvas::setTerrainContourStyle(const TerrainContourStyle& style)
{
    m_contourStyle = style;
    invalidateSceneImage();
    update();
}

void DrawingCanvas::invalidateTerrainContourRenderCache()
{
    m_contourCache.markDirty();
}

QList<int> DrawingCanvas::queryTerrainContourCandidateIndices(const QRectF& worldRect) const
{
    m_contourCache.rebuildIfNeeded(m_terrainContours);
    return m_contourCache.query(worldRect);
}

void DrawingCanvas::drawTerrainContours(QPainter& painter)
{
    const TerrainContourSet* set = m_terrainContours;
    if (!set || set->lines.isEmpty() || !set->is_visible)
        return;
    if (!std::any_of(set->lines.cbegin(), set->lines.cend(),
                     [set](const TerrainContourLine& l) { return contourLineShown(*set, l); }))
        return;
    m_contourCache.rebuildIfNeeded(set);
    const double scale = std::max(m_view.scale(), 1e-9);
    const QRectF visible = visibleWorldRectOf(m_view);
    const double pad = std::max(2.0 / scale, 0.75);
    const QRectF padded = visible.adjusted(-pad, -pad, pad, pad);
    QList<int> candidates = m_contourCache.query(padded);
    std::sort(candidates.begin(), candidates.end());
    QList<int> kept;
    for (int i : candidates) {
        if (i < 0 || i >= set->lines.size())
            continue;
        const TerrainContourLine& line = set->lines.at(i);
        const TerrainContourRenderCacheEntry* e = m_contourCache.entry(i);
        if (!contourLineShown(*set, line) || line.points.size() < 2 || !e || !e->valid || !e->bounds.intersects(padded))
            continue;
        kept.append(i);
    }
    const int lod = terrainContourLodLevel(scale);
    const double dpr = std::isfinite(devicePixelRatioF()) && devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    const double pxPerMm = std::max(logicalDpiX() / 25.4, 1.0);

    painter.save();
    QTransform world;
    world.translate(m_view.centerPx().x() + m_view.pan().x(), m_view.centerPx().y() + m_view.pan().y());
    world.scale(m_view.scale(), -m_view.scale());
    painter.setTransform(world);
    painter.setBrush(Qt::NoBrush);
    for (int i : kept) {
        const QPainterPath* path = m_contourCache.worldPathForLod(set, i, lod);
        if (!path)
            continue;
        const TerrainContourLine& line = set->lines.at(i);
        // Colour and width from the contour style (index or normal); built-in defaults when unset.
        QColor colour = line.major ? m_contourStyle.major_color : m_contourStyle.minor_color;
        if (!colour.isValid())
            colour = line.major ? QColor(255, 235, 59) : QColor(76, 175, 80);
        const double mm = line.major ? m_contourStyle.major_width : m_contourStyle.minor_width;
        double width = 0.0;
        if (m_toggles.lineweightDisplay)
            width = std::max(std::max(std::isfinite(mm) ? mm : 0.0, 0.01) * pxPerMm, 1.0);
        else if (m_toggles.zoomHairlineMode)
            width = 0.0;
        else
            width = std::max(0.75 * dpr, 1.02) / dpr;
        QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setCosmetic(true);
        painter.setPen(pen);
        SoftSceneStroke::drawPath(painter, *path);
    }
    painter.restore();

    if (m_contourStyle.show_labels)
        drawTerrainContourLabels(painter, kept, visible);
}

void DrawingCanvas::drawTerrainContourLabels(QPainter& painter, const QList<int>& lines, const QRectF& visible)
{
    const TerrainContourSet* set = m_terrainContours;
    const double scale = std::max(m_view.scale(), 1e-9);
    const double h = std::max(std::isfinite(m_contourStyle.label_font_size) ? m_contourStyle.label_font_size : 0.0, 0.05);
    double zoom = h * scale / 8.0;
    zoom = std::isfinite(zoom) && zoom > 0.0 ? std::min(zoom, 1.0) : 1.0;
    const double pad = 3.0 * zoom;
    const double grow = std::max(5.0 / scale, 4.0 * h);
    const QRectF region = visible.adjusted(-grow, -grow, grow, grow);
    PlacedRectIndex placed(64.0);
    const AppConfig* config = AppConfig::instance();
    const int decimals = config ? config->formatConfig().decimales_cota_curva : FormatConfig{}.decimales_cota_curva;
    const bool guide = m_contourStyle.label_placement_mode == 1;
    const QColor text = m_contourStyle.label_text_color.isValid() ? m_contourStyle.label_text_color : QColor(Qt::black);
    QColor mask = m_contourStyle.label_mask_color.isValid() ? m_contourStyle.label_mask_color : QColor(Qt::white);
    mask.setAlphaF(std::clamp(std::isfinite(m_contourStyle.label_mask_alpha) ? m_contourStyle.label_mask_alpha : 1.0, 0.0, 1.0));

    for (int i : lines) {
        const TerrainContourLine& line = set->lines.at(i);
        const int mode = m_contourStyle.label_mode;
        if (mode == 3 || (mode == 0 && !line.major) || (mode == 1 && line.major))
            continue;
        const QString label = contourLabelText(line, decimals);
        const ContourLabelText::Geometry geometry = ContourLabelText::geometry(label, h);
        QList<int> anchors = line.manual_label_indices;
        if (!guide && anchors.isEmpty())
            anchors = !line.label_indices.isEmpty() ? line.label_indices : automaticContourLabelAnchors(line, h);
        const qsizetype n = line.points.size();
        for (int a : anchors) {
            if (a < 0 || a >= n || n < 2 || !region.contains(line.points.at(a)))
                continue;
            const QPointF anchor = m_view.worldToScreen(line.points.at(a));
            const QPointF from = m_view.worldToScreen(line.points.at(std::max(a - 1, 0)));
            const QPointF to = m_view.worldToScreen(line.points.at(std::min<qsizetype>(a + 1, n - 1)));
            const double angle = uprightLabelAngle(std::atan2(to.y() - from.y(), to.x() - from.x()) * 180.0 / M_PI);
            const QRectF& m = geometry.backgroundRect;
            const QRectF box(anchor.x() + m.x() * scale - pad, anchor.y() + m.y() * scale - pad,
                             m.width() * scale + 2 * pad, m.height() * scale + 2 * pad);
            if (!guide && placed.intersectsAny(box))
                continue;
            placed.append(box);
            painter.save();
            painter.translate(anchor);
            painter.rotate(angle);
            painter.scale(scale, scale);
            ContourLabelText::paint(&painter, geometry, label, text, mask);
            painter.restore();
        }
    }
}

void DrawingCanvas::drawTerrainContourAreaOverlay(QPainter& painter)
{
    if (m_terrainContourArea.size() < 3)
        return;
    QPolygonF screen;
    for (const QPointF& p : m_terrainContourArea)
        screen << m_view.worldToScreen(p);
    if (!screen.boundingRect().intersects(QRectF(0, 0, width(), height())))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(255, 145, 0), 2, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(QColor(255, 167, 38, 22));
    painter.drawPolygon(screen);
    paintOverlayCaption(painter, screen.boundingRect().topLeft() + QPointF(6, -8),
                        QCoreApplication::translate("DrawingCanvas", "Área de generación de curvas"),
                        QColor(255, 255, 255, 220), QColor(190, 92, 0));
    painter.restore();
}
