#include "canvas/drawingcanvas.h"

#include "canvas/entities/canvasthemecolors.h"
#include "app/appconfig.h"
#include "cad/fonts/fontmanager.h"
#include "core/guithread.h"
#include "model/entities/linedata.h"
#include "model/entities/polylinedata.h"
#include "model/entities/textdata.h"
#include "model/entities/dimension/dimensiondata.h"
#include "model/layers/layerdef.h"

#include <QPainter>
#include <QThread>

#include <algorithm>

using namespace Corva;

void DrawingCanvas::setLayerDefinitions(const QList<LayerDef>* layers)
{
    m_layerLookup.setLayers(layers);
    update();
}

void DrawingCanvas::setSemanticLayerDefinitions(const QList<SemanticLayerState>* semantic)
{
    m_layerLookup.setSemanticLayers(semantic);
    update();
}

const LayerDef* DrawingCanvas::layerDefinition(const QString& name) const
{
    return m_layerLookup.layerDefinition(name);
}

const SemanticLayerState* DrawingCanvas::semanticLayerDefinition(const QString& host,
                                                                 const QString& semanticName) const
{
    return m_layerLookup.semanticLayerDefinition(host, semanticName);
}

CadLinetype DrawingCanvas::resolvedLayerLinetype(const QString& name) const
{
    return m_layerLookup.resolvedLayerLinetype(name);
}

double DrawingCanvas::resolvedLayerLinetypeScale(const QString& name) const
{
    return m_layerLookup.resolvedLayerLinetypeScale(name);
}

QPainterPath DrawingCanvas::buildScreenPathFromVertices(const QList<Vertex>& vertices, bool closed) const
{
    return Corva::buildScreenPathFromVertices(vertices, closed, m_view);
}

QPainterPath DrawingCanvas::buildClosedScreenPathFromWorldPoints(const QList<QPointF>& world) const
{
    return Corva::buildClosedScreenPathFromWorldPoints(world, m_view);
}

QRectF DrawingCanvas::curveScreenClip() const
{
    return Corva::curveScreenClip(QSizeF(width(), height()));
}

QPainterPath DrawingCanvas::preciseArcScreenPath(const QPointF& centre, double rx, double ry, double startDeg,
                                                 double endDeg, const QRectF& clip)
{
    return Corva::preciseArcScreenPath(centre, rx, ry, startDeg, endDeg, clip);
}

void DrawingCanvas::drawCadDashedVertexChain(QPainter& painter, const QList<Vertex>& vertices, bool closed,
                                             CadLinetype linetype, double linetypeScale, const QPen& pen,
                                             const CadInkColorFunction& color) const
{
    Corva::drawCadDashedVertexChain(painter, vertices, closed, linetype, linetypeScale, pen, color, m_view);
}

QJsonObject DrawingCanvas::dxfColorConfigForTheme(CanvasTheme theme)
{
    return canvasDxfColorConfigForTheme(theme == Dark);
}

// --- Base geometry pass -----------------------------------------------------------------

namespace {

bool subPixelDetailEnabled()
{
    static const bool on = !qEnvironmentVariableIsSet("CORVANTIS_DISABLE_SUBPIXEL_DETAIL");
    return on;
}

bool isRoadCrossSectionLine(const LineData& line)
{
    return line.source_type.compare(QLatin1String("road_cross_section"), Qt::CaseInsensitive) == 0;
}

} // namespace

const BaseGeometryRenderCacheEntry* DrawingCanvas::baseGeometryRenderCacheEntry(int index) const
{
    if (isGuiThread())
        m_baseRenderCache.rebuildIfNeeded(m_baseGeometries, m_points.radius);
    return m_baseRenderCache.entry(index);
}

QList<int> DrawingCanvas::queryBaseGeometrySegmentCandidateIndices(const QRectF& worldRect) const
{
    if (isGuiThread())
        m_baseRenderCache.rebuildIfNeeded(m_baseGeometries, m_points.radius);
    if (!m_baseGeometries || m_baseGeometries->isEmpty() || m_baseRenderCache.dirty())
        return {};
    return m_baseRenderCache.querySegments(worldRect);
}

BaseEntityPaintContext DrawingCanvas::baseEntityPaintContext(double dpr) const
{
    BaseEntityPaintContext ctx;
    ctx.lines = m_baseGeometries;
    ctx.layers = &m_layerLookup;
    ctx.view = m_view;
    ctx.darkTheme = m_theme == Dark;
    ctx.lineweightDisplay = m_toggles.lineweightDisplay;
    ctx.zoomHairlineMode = m_toggles.zoomHairlineMode;
    ctx.zoomHairlineActive = m_wheelZoomActive;
    ctx.dpr = dpr;
    ctx.activeIndex = m_selection.baseGeometries.active;
    ctx.selected = m_selection.baseGeometries.selected;
    ctx.surveyPointRadius = m_points.radius;
    ctx.subPixelDetail = subPixelDetailEnabled();
    ctx.noticeWidget = const_cast<DrawingCanvas*>(this);
    ctx.arcGripGeometry = Corva::activeOrSelectedArcGeometryIndex(m_baseGeometries, ctx.activeIndex, ctx.selected);
    return ctx;
}

PreparedBaseEntity DrawingCanvas::prepareBaseEntity(int index, const BaseGeometryRenderCacheEntry* entry,
                                                    BaseLayerMemo* memo) const
{
    return Corva::prepareBaseEntity(baseEntityPaintContext(devicePixelRatioF()), index, entry, memo);
}

void DrawingCanvas::paintPreparedBaseEntity(QPainter& painter, const PreparedBaseEntity& prepared,
                                            const QTransform& worldToDevice, bool allowHighlight,
                                            bool hideGrips) const
{
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : devicePixelRatioF();
    Corva::paintPreparedBaseEntity(baseEntityPaintContext(dpr), painter, prepared, worldToDevice, allowHighlight,
                                   hideGrips);
}

void DrawingCanvas::drawBaseGeometries(QPainter& painter, BaseGeometryPass pass)
{
    m_lastBasePass = BasePassReport{};
    if (!m_baseGeometries || m_baseGeometries->isEmpty())
        return;
    syncViewSize();
    const double margin = baseCullMargin(m_view.scale(), m_points.radius);
    const QRectF query = m_view.visibleWorldRect().normalized().adjusted(-margin, -margin, margin, margin);
    QList<int> candidates = queryBaseGeometryCandidateIndices(query);
    // Geometries under a live edit are painted wherever their stored bounds lie.
    for (auto it = m_baseLiveEdits.cbegin(); it != m_baseLiveEdits.cend(); ++it)
        if (it.key() >= 0 && it.key() < m_baseGeometries->size() && !candidates.contains(it.key()))
            candidates.append(it.key());
    std::sort(candidates.begin(), candidates.end());
    if (pass != BaseGeometryPass::All) {
        const bool roadOnly = pass == BaseGeometryPass::RoadCrossSectionsOnly;
        candidates.removeIf([&](int i) {
            return i < 0 || i >= m_baseGeometries->size() || isRoadCrossSectionLine(m_baseGeometries->at(i)) != roadOnly;
        });
    }
    if (candidates.isEmpty())
        return;
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : devicePixelRatioF();
    BasePassInputs in;
    in.ctx = baseEntityPaintContext(dpr);
    in.cache = &m_baseRenderCache;
    in.candidates = std::move(candidates);
    in.query = query;
    in.widgetSize = QSizeF(width(), height());
    in.hairline = m_wheelZoomActive || (!m_toggles.lineweightDisplay && m_toggles.zoomHairlineMode);
    in.hideGrips = m_selection.baseGeometries.selected.size() > 30;
    in.parallelLayerCompose = m_switches.parallelLayerComposeEnabled;
    in.threads = QThread::idealThreadCount();
    if (!m_baseLiveEdits.isEmpty())
        in.liveEdit = [this](int i) -> const BaseLiveEdit* {
            const auto it = m_baseLiveEdits.constFind(i);
            return it == m_baseLiveEdits.cend() ? nullptr : &it.value();
        };
    m_lastBasePass = paintBaseGeometryPass(painter, in);
}

// --- Polylines --------------------------------------------------------------------------

QList<int> DrawingCanvas::queryPolylineCandidateIndices(const QRectF& worldRect) const
{
    if (isGuiThread())
        m_polylineCache.rebuildIfNeeded(m_polylines, 0.0);
    if (!m_polylines || m_polylines->isEmpty() || m_polylineCache.dirty())
        return {};
    return m_polylineCache.query(worldRect);
}

const PolylineRenderCacheEntry* DrawingCanvas::polylineRenderCacheEntry(int index) const
{
    if (isGuiThread())
        m_polylineCache.rebuildIfNeeded(m_polylines, 0.0);
    return m_polylineCache.entry(index);
}

void DrawingCanvas::drawPolylines(QPainter& painter)
{
    if (!m_polylines || m_polylines->isEmpty())
        return;
    syncViewSize();
    PolylinePaintContext ctx;
    ctx.polylines = m_polylines;
    ctx.layers = &m_layerLookup;
    ctx.cache = &m_polylineCache;
    ctx.view = m_view;
    ctx.darkTheme = m_theme == Dark;
    ctx.lineweightDisplay = m_toggles.lineweightDisplay;
    ctx.zoomHairlineMode = m_toggles.zoomHairlineMode;
    ctx.zoomHairlineActive = m_wheelZoomActive;
    ctx.dpr = painter.device() ? painter.device()->devicePixelRatioF() : devicePixelRatioF();
    ctx.activeIndex = m_selection.polylines.active;
    ctx.selected = m_selection.polylines.selected;
    const double m = polylineQueryMargin(m_view.scale(), ctx.labelMargin);
    QList<int> candidates = queryPolylineCandidateIndices(m_view.visibleWorldRect().adjusted(-m, -m, m, m));
    std::sort(candidates.begin(), candidates.end());
    painter.save();
    paintPolylines(painter, ctx, candidates);
    painter.restore();
}

// --- Imported DXF texts -----------------------------------------------------------------

void DrawingCanvas::drawDxfTexts(QPainter& painter) const
{
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : devicePixelRatioF();
    m_dxfTextLayer.paint(painter, m_view, m_theme == Dark, dpr);
}

// --- Project texts ----------------------------------------------------------------------

QRectF DrawingCanvas::projectTextPaddedIndexBounds(int index) const
{
    m_projectTextLayer.rebuildIfNeeded();
    return m_projectTextLayer.paddedIndexBounds(index);
}

void DrawingCanvas::drawProjectTexts(QPainter& painter)
{
    m_lastProjectTextPass = ProjectTextPassReport{};
    if (!m_projectTexts || m_projectTexts->isEmpty())
        return;
    syncViewSize();
    ProjectTextPaintContext ctx;
    ctx.view = m_view;
    ctx.darkTheme = m_theme == Dark;
    ctx.dpr = painter.device() ? painter.device()->devicePixelRatioF() : devicePixelRatioF();
    ctx.activeIndex = m_selection.projectTexts.active;
    ctx.selected = m_selection.projectTexts.selected;
    ctx.showGrips = m_selection.projectTexts.selected.size() <= 30;
    ctx.subPixelDetail = subPixelDetailEnabled();
    ctx.layerColor = [this](const QString& layer) {
        const LayerDef* def = m_layerLookup.layerDefinition(layer);
        return def ? def->color : QColor();
    };
    m_lastProjectTextPass = m_projectTextLayer.paint(painter, ctx);
}

// --- Base-geometry callouts -------------------------------------------------------------

BaseGeometryCallout::Style DrawingCanvas::baseGeometryCalloutStyle() const
{
    BaseGeometryCallout::Style style;
    style.titleHeight = m_labels.nameTextHeight;
    style.detailHeight = m_labels.areaPerimeterTextHeight;
    style.angle = m_labels.lotLabelRotation;
    style.gapFactor = m_labels.centralCalloutGapFactor;
    style.arrowFactor = m_labels.centralCalloutArrowFactor;
    style.areaPrefix = m_labels.areaPrefix;
    style.perimeterPrefix = m_labels.perimeterPrefix;
    if (const AppConfig* config = AppConfig::instance())
        style.format = config->formatConfig();
    return style;
}

BaseCalloutContext DrawingCanvas::baseCalloutContext() const
{
    BaseCalloutContext ctx;
    ctx.lines = m_baseGeometries;
    ctx.darkTheme = m_theme == Dark;
    ctx.style = baseGeometryCalloutStyle();
    ctx.layer = [this](const QString& name) { return m_layerLookup.layerDefinition(name); };
    return ctx;
}

LotCentralCallout::Plan DrawingCanvas::baseGeometryCalloutPlan(int index) const
{
    return Corva::baseGeometryCalloutPlan(baseCalloutContext(), index);
}

QRectF DrawingCanvas::baseGeometryCalloutWorldBounds(int index) const
{
    return Corva::baseGeometryCalloutWorldBounds(baseGeometryCalloutPlan(index));
}

const CalloutSpatialIndex* DrawingCanvas::preparedBaseGeometryCallouts() const
{
    if (!m_baseGeometries)
        return nullptr;
    if (!m_calloutCache)
        m_calloutCache = std::make_unique<CanvasCalloutCache>();
    CanvasCalloutCacheKey key;
    key.sceneRevision = m_geometryRevision;
    key.fontGeneration = FontManager::instance() ? FontManager::instance()->generation() : 0;
    key.layerTable = m_layerLookup.layers() ? m_layerLookup.layers()->constData() : nullptr;
    key.layerCount = m_layerLookup.layers() ? m_layerLookup.layers()->size() : -1;
    key.lines = m_baseGeometries->constData();
    key.lineCount = m_baseGeometries->size();
    key.theme = m_theme;
    m_lastCalloutPlans = m_calloutCache->update(baseCalloutContext(), key);
    return &m_calloutCache->index;
}

void DrawingCanvas::drawBaseGeometryCallouts(QPainter& painter, bool useCache)
{
    if (!m_baseGeometries || m_baseGeometries->isEmpty())
        return;
    syncViewSize();
    const double grow = 2.0 / std::max(m_view.scale(), 1e-6);
    const QRectF query = m_view.visibleWorldRect().normalized().adjusted(-grow, -grow, grow, grow);
    painter.save();
    if (useCache && preparedBaseGeometryCallouts()) {
        m_calloutCache->paint(painter, m_view, query);
    } else {
        const BaseCalloutContext ctx = baseCalloutContext();
        for (int i = 0; i < m_baseGeometries->size(); ++i) {
            if (!m_baseGeometries->at(i).name_callout.show)
                continue;
            const LotCentralCallout::Plan plan = Corva::baseGeometryCalloutPlan(ctx, i);
            const QRectF b = Corva::baseGeometryCalloutWorldBounds(plan);
            if (b.isNull() || (!b.intersects(query) && !query.contains(b)))
                continue;
            LotCentralCallout::paint(painter, plan, calloutWorldToScreen(m_view, plan.frame.first()));
        }
    }
    painter.restore();
}

// --- Dimensions -------------------------------------------------------------------------

QList<int> DrawingCanvas::dimensionCandidates(const QRectF& worldRect, bool useIndex) const
{
    QList<int> out;
    if (!m_projectDimensions || m_projectDimensions->isEmpty())
        return out;
    if (useIndex) {
        m_dimensionIndex.refresh(m_projectDimensions, m_geometryRevision);
        return m_dimensionIndex.query(worldRect);
    }
    const QRectF r = worldRect.normalized();
    for (int i = 0; i < m_projectDimensions->size(); ++i) {
        const QRectF b = dimensionWorldBounds(m_projectDimensions->at(i));
        if (!b.isNull() && b.intersects(r))
            out.append(i);
    }
    return out;
}

void DrawingCanvas::drawProjectDimensions(QPainter& painter, bool useIndex)
{
    m_lastDimensionPaints = 0;
    if (!m_projectDimensions || m_projectDimensions->isEmpty())
        return;
    syncViewSize();
    DimensionPaintContext ctx;
    ctx.dimensions = m_projectDimensions;
    ctx.view = m_view;
    ctx.darkTheme = m_theme == Dark;
    ctx.activeIndex = m_selection.dimensions.active;
    ctx.selected = m_selection.dimensions.selected;
    if (const AppConfig* config = AppConfig::instance())
        ctx.defaultDecimals = config->formatConfig().decimales_distancia;
    ctx.layer = [this](const QString& name) { return m_layerLookup.layerDefinition(name); };
    m_lastDimensionPaints = paintProjectDimensions(painter, ctx, dimensionCandidates(m_view.visibleWorldRect(), useIndex));
}

void DrawingCanvas::setBaseGeometryLiveEdit(int index, const BaseLiveEdit& edit)
{
    m_baseLiveEdits.insert(index, edit);
    update();
}

void DrawingCanvas::clearBaseGeometryLiveEdits()
{
    if (m_baseLiveEdits.isEmpty())
        return;
    m_baseLiveEdits.clear();
    update();
}
