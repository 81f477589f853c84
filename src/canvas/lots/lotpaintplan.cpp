#include "canvas/lots/lotpaintplan.h"

#include "canvas/canvasdisplaysettings.h"
#include "model/lot/lot.h"

#include <algorithm>
#include <cmath>

namespace Corva {

QList<int> lotDrawOrder(QList<int> candidates, int activeIndex, const QSet<int>& selected)
{
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    QList<int> order;
    order.reserve(candidates.size());
    bool activeIsCandidate = false;
    for (int i : std::as_const(candidates)) {
        if (i == activeIndex)
            activeIsCandidate = true;
        else if (!selected.contains(i))
            order.append(i);
    }
    for (int i : std::as_const(candidates))
        if (i != activeIndex && selected.contains(i))
            order.append(i);
    if (activeIsCandidate)
        order.append(activeIndex);
    return order;
}

LotPaintState resolveLotPaintState(const Lot& lot, int index, int activeIndex,
                                   const QSet<int>& selected, bool heavyMovePreview)
{
    LotPaintState s;
    s.active = index == activeIndex;
    s.highlighted = s.active || selected.contains(index);
    s.street = lot.es_calle;
    s.muted = lot.labels_hidden || (lot._sent_to_background && !s.active && lot.subdivision_role != 1);
    s.labelsSuppressed = s.street || (s.highlighted && heavyMovePreview);
    return s;
}

QColor lotThemeContrast(const QColor& c, bool darkTheme)
{
    if (!c.isValid())
        return c;
    if (darkTheme) {
        if (c.red() <= 14 && c.green() <= 14 && c.blue() <= 14)
            return QColor(255, 255, 255);
    } else if (c.red() > 240 && c.green() > 240 && c.blue() > 240) {
        return QColor(0, 0, 0);
    }
    return c;
}

QColor lotOwnOutlineColor(const Lot& lot)
{
    const auto& c = lot.color_rgb;
    for (int v : c)
        if (v < 0 || v > 255)
            return {};
    return QColor(c[0], c[1], c[2]);
}

double lotLineweightMm(double lotStrokeWidth, double layerStrokeWidth)
{
    if (lotStrokeWidth > 0.01)
        return lotStrokeWidth;
    if (std::isfinite(layerStrokeWidth) && layerStrokeWidth > 0.01)
        return layerStrokeWidth;
    return 0.25;
}

double lotLinetypeScale(double lotScale, double layerScale)
{
    if (lotScale > 0.0 && std::isfinite(lotScale))
        return std::clamp(lotScale, 0.05, 100.0);
    if (std::isfinite(layerScale) && layerScale > 0.0)
        return std::clamp(layerScale, 0.05, 100.0);
    return 1.0;
}

double canvasHairlineWidth(double dpr)
{
    const double r = std::isfinite(dpr) && dpr > 0.0 ? dpr : 1.0;
    return std::max(0.75 * r, 1.02) / r;
}

double lotOutlineWidthPx(const LotOutlineWidthInputs& in)
{
    const double h = canvasHairlineWidth(in.dpr);
    double w = 0.0;
    if (in.lineweightDisplay) {
        const double L = in.lineweightMm;
        if (L < 0.275)
            w = std::max(h, 6.0 * L);
        else if (L < 0.375)
            w = 3;
        else if (L < 0.565)
            w = 5;
        else if (L < 0.75)
            w = 7;
        else if (L < 0.95)
            w = 9;
        else if (L < 1.13)
            w = 11;
        else if (L < 1.49)
            w = 13;
        else
            w = 15;
        if (in.highlighted)
            w = std::max(w, 1.8);
    } else if (in.highlighted) {
        w = 2.0;
    } else {
        w = in.zoomHairlineMode ? 0.0 : h;
    }
    if (in.wheelZoomActive)
        return 0.0;
    if (in.active)
        return std::max(w, 2.5);
    if (in.highlighted)
        return std::max(w, 2.0);
    return w;
}

QColor lotSolidFillColor(const Lot& lot)
{
    const auto& c = lot.fill_color;
    for (int v : c)
        if (v < 0 || v > 255)
            return {};
    return QColor(c[0], c[1], c[2], c[3]);
}

LotVertexMarkerStyle resolveLotVertexMarkerStyle(const Lot& lot, const CanvasLotLabelSettings& settings)
{
    LotVertexMarkerStyle style;
    style.show = lot.show_vertices.value_or(settings.showVertexLabels);
    style.radius = std::max(lot.vertex_circle_radius.value_or(settings.vertexCircleRadius), 0.0);
    if (std::isnan(style.radius))
        style.radius = 0.0;
    if (lot.vertex_circle_fill) {
        style.fill = lot.vertex_circle_fill->solid;
        style.fillColor = lot.vertex_circle_fill->color;
    } else {
        style.fill = settings.vertexCircleFill;
        style.fillColor = settings.vertexCircleFillColor;
    }
    return style;
}

} // namespace Corva
