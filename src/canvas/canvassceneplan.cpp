#include "canvas/canvassceneplan.h"

#include "model/entities/linedata.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace Corva {

void SceneRepaintRequests::requestFull()
{
    m_full = true;
    m_overlay = false;
    m_pan = false;
}

void SceneRepaintRequests::requestOverlay()
{
    if (!m_full && !m_pan)
        m_overlay = true;
}

void SceneRepaintRequests::requestPanOnly()
{
    if (!m_full) {
        m_pan = true;
        m_overlay = false;
    }
}

SceneRepaintRequests::Taken SceneRepaintRequests::take()
{
    Taken t{m_full, m_overlay, m_pan};
    m_full = m_overlay = m_pan = false;
    return t;
}

bool scenePanCoordinateEqual(double a, double b)
{
    if (a == 0.0 || b == 0.0)
        return std::abs(a - b) <= 1e-12;
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

bool canReuseSceneCache(const SceneCacheKey& cache, const QSize& widgetSize, double dpr)
{
    return cache.valid && cache.size == widgetSize && std::abs(cache.dpr - dpr) < 0.001;
}

SceneFrameAction decideSceneFrame(const SceneFrameInputs& in)
{
    const bool reusable = canReuseSceneCache(in.cache, in.widgetSize, in.dpr);
    const bool sameView = in.cache.valid && in.cache.scale == in.scale
                          && scenePanCoordinateEqual(in.cache.pan.x(), in.pan.x())
                          && scenePanCoordinateEqual(in.cache.pan.y(), in.pan.y());
    const auto& r = in.requests;
    if (r.overlay && reusable && !r.full && sameView)
        return SceneFrameAction::Keep;
    if (r.pan && reusable && !r.full && in.cache.scale == in.scale)
        return SceneFrameAction::Incremental;
    if (in.externalPaintReuseEnabled && !r.full && !r.overlay && !r.pan && reusable && sameView
        && in.cache.builtDuringWheelZoom == in.wheelZoomActive)
        return SceneFrameAction::Keep;
    return SceneFrameAction::Rebuild;
}

int wholeDevicePixelStep(double dpr)
{
    for (int k = 1; k <= 8; ++k) {
        const double v = dpr * k;
        if (std::abs(v - std::round(v)) < 1e-9)
            return k;
    }
    return 1;
}

bool dprHasSmallDenominator(double dpr)
{
    if (!std::isfinite(dpr))
        return false;
    for (int k = 1; k <= 8; ++k) {
        const double v = dpr * k;
        if (std::abs(v - std::round(v)) < 1e-9)
            return true;
    }
    return false;
}

QPointF PanQuantizer::quantize(const QPointF& delta, double dpr)
{
    const double k = wholeDevicePixelStep(dpr);
    const QPointF acc = delta + m_residual;
    // std::round rounds halves away from zero, which is the rule here.
    const QPointF result(std::round(acc.x() / k) * k, std::round(acc.y() / k) * k);
    m_residual = acc - result;
    return result;
}

namespace {

bool wholeAndFinite(double v)
{
    return std::isfinite(v) && v == std::floor(v);
}

} // namespace

IncrementalScenePlan planIncrementalSceneUpdate(const SceneCacheKey& cache, const QSize& widgetSize,
                                                double dpr, const QPointF& pan, double scale,
                                                bool fullRepaintPending, bool wheelZoomActive,
                                                const IncrementalSceneContent& content)
{
    IncrementalScenePlan plan;
    if (content.recordingAnnotationHits || content.matchPropertiesBlocks)
        return plan;
    if (!cache.valid || cache.size != widgetSize || std::abs(dpr - cache.dpr) >= 0.001
        || fullRepaintPending || cache.scale != scale
        || cache.builtDuringWheelZoom != wheelZoomActive)
        return plan;
    const double dx = pan.x() - cache.pan.x();
    const double dy = pan.y() - cache.pan.y();
    if (dx == 0.0 && dy == 0.0) {
        plan.possible = true;
        plan.nothingToDo = true;
        return plan;
    }
    const double w = widgetSize.width();
    const double h = widgetSize.height();
    if (!wholeAndFinite(dx) || !wholeAndFinite(dy) || !wholeAndFinite(dx * dpr)
        || !wholeAndFinite(dy * dpr) || !wholeAndFinite(w * dpr) || !wholeAndFinite(h * dpr))
        return plan;
    if (std::abs(dx) >= 0.8 * w || std::abs(dy) >= 0.8 * h)
        return plan;
    if (content.baseGeometryCount < 5000 && content.lotCount < 1)
        return plan;
    if (content.blockingContent || !content.baseGeometriesPanAdmissible)
        return plan;

    const int W = widgetSize.width();
    const int H = widgetSize.height();
    const int idx = static_cast<int>(dx);
    const int idy = static_cast<int>(dy);
    const QRect bounds(QPoint(0, 0), QPoint(W - 1, H - 1));
    auto add = [&](int l, int t, int r, int b) {
        const QRect rc = QRect(QPoint(l, t), QPoint(r, b)).intersected(bounds);
        if (!rc.isEmpty())
            plan.exposed.append(rc);
    };
    // The newly exposed pixels plus 24 more, so that antialiased edges and labels across the
    // seam are redrawn.
    if (idx > 0)
        add(0, 0, idx + 23, H - 1);
    else if (idx < 0)
        add(W - 1 + idx - 23, 0, W - 1, H - 1);
    if (idy > 0)
        add(0, 0, W - 1, idy + 23);
    else if (idy < 0)
        add(0, H - 1 + idy - 23, W - 1, H - 1);
    plan.possible = true;
    plan.dx = idx;
    plan.dy = idy;
    return plan;
}

QSet<QString> panAdmittedBaseTypes(bool curvesAllowed)
{
    QSet<QString> s{QStringLiteral("LWPOLYLINE"), QStringLiteral("LINE"), QStringLiteral("POLYLINE")};
    if (curvesAllowed)
        s.unite({QStringLiteral("ARC"), QStringLiteral("CIRCLE"), QStringLiteral("ELLIPSE"),
                 QStringLiteral("SPLINE")});
    return s;
}

QSet<QString> defaultPanAdmittedBaseTypes()
{
    static const bool curves = !qEnvironmentVariableIsSet("CORVANTIS_DISABLE_PAN_CURVES");
    return panAdmittedBaseTypes(curves);
}

bool baseGeometriesPanAdmissible(const QList<LineData>* lines, const QSet<QString>& admitted)
{
    if (!lines)
        return true;
    for (const LineData& line : *lines) {
        if (line.name_callout.show || !line.hatch.isEmpty() || !line.leader.isEmpty())
            return false;
        const QString type = line.entity_type.trimmed().toUpper();
        if (!type.isEmpty() && !admitted.contains(type))
            return false;
    }
    return true;
}

bool lotBandsCandidate(const LotBandInputs& in)
{
    return in.enabled && in.lotCount >= 64 && !in.recordingAnnotationHits
           && !in.matchPropertiesBlocks && !in.labelSpritesReusable
           && dprHasSmallDenominator(in.dpr) && in.idealThreadCount > 1;
}

QList<ScenePass> scenePassOrder(const ScenePassConditions& c)
{
    QList<ScenePass> passes;
    switch (c.captureMode) {
    case VisualCaptureLayerMode::AllMapLayers:
        if (c.basemapDrawable)
            passes << ScenePass::SatelliteTiles;
        passes << ScenePass::Orthomosaics << ScenePass::ExternalMapLayers;
        return passes;
    case VisualCaptureLayerMode::Orthomosaics:
        return {ScenePass::Orthomosaics};
    case VisualCaptureLayerMode::ExternalMaps:
        return {ScenePass::ExternalMapLayers};
    case VisualCaptureLayerMode::Normal:
        break;
    }
    if (c.basemapDrawable)
        passes << ScenePass::SatelliteTiles;
    passes << ScenePass::Orthomosaics << ScenePass::ExternalMapLayers << ScenePass::TerrainRasters
           << ScenePass::PointClouds;
    if (c.gridShown)
        passes << ScenePass::Grid;
    passes << ScenePass::TerrainTin << ScenePass::TerrainContours << ScenePass::BaseGeometries
           << ScenePass::BaseGeometryCallouts << ScenePass::Lots;
    if (c.hasRoadCrossSections)
        passes << ScenePass::RoadCrossSectionGeometry;
    passes << ScenePass::ManzanaLabels << ScenePass::DxfTexts << ScenePass::ProjectTexts
           << ScenePass::ProjectDimensions << ScenePass::SupportPointCallouts << ScenePass::Polylines
           << ScenePass::SurveyPoints << ScenePass::ReferencePoints;
    return passes;
}

QString scenePassPerfLabel(ScenePass pass)
{
    switch (pass) {
    case ScenePass::SatelliteTiles: return QStringLiteral("satelite");
    case ScenePass::Orthomosaics: return QStringLiteral("ortos");
    case ScenePass::ExternalMapLayers: return QStringLiteral("mapasExt");
    case ScenePass::TerrainRasters: return QStringLiteral("rasters");
    case ScenePass::PointClouds: return QStringLiteral("nube");
    case ScenePass::Grid: return QStringLiteral("grid");
    case ScenePass::TerrainTin: return QStringLiteral("tin");
    case ScenePass::TerrainContours: return QStringLiteral("contornos");
    case ScenePass::BaseGeometries: return QStringLiteral("base");
    case ScenePass::BaseGeometryCallouts: return QStringLiteral("etiquetasBase");
    case ScenePass::Lots: return QStringLiteral("lotes");
    case ScenePass::RoadCrossSectionGeometry:
    case ScenePass::ManzanaLabels: return QStringLiteral("manzanas");
    case ScenePass::DxfTexts: return QStringLiteral("textosDxf");
    case ScenePass::ProjectTexts: return QStringLiteral("textosProy");
    case ScenePass::ProjectDimensions: return QStringLiteral("cotas");
    case ScenePass::SupportPointCallouts: return QStringLiteral("apoyo");
    case ScenePass::Polylines: return QStringLiteral("polilineas");
    case ScenePass::SurveyPoints: return QStringLiteral("survey");
    case ScenePass::ReferencePoints: return QStringLiteral("refs");
    }
    return {};
}

} // namespace Corva
