#include "canvas/drawingcanvas.h"

#include "canvas/canvasgeometry.h"
#include "canvas/canvaslabelspritecache.h"
#include "canvas/canvaspaintpool.h"
#include "canvas/canvastheme.h"
#include "canvas/lots/lotbands.h"
#include "canvas/lots/lotpaintplan.h"
#include "cad/text/lotlabeltextmetrics.h"
#include "cad/fonts/fontmanager.h"
#include "core/guithread.h"
#include "model/entities/dimension/dimensiondata.h"
#include "model/entities/linedata.h"
#include "model/entities/polylinedata.h"
#include "model/entities/supportpointcallout.h"
#include "model/entities/surveypoint.h"
#include "model/entities/surveypointshape.h"
#include "model/entities/textdata.h"
#include "model/maps/terrain/terraincontourset.h"
#include "model/maps/terrain/terraintinsurface.h"
#include "model/lot/lot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QThread>
#include <QTimer>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>

#include <vector>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Corva;

namespace {

QTimer* singleShotTimer(QObject* parent, int ms)
{
    auto* t = new QTimer(parent);
    t->setSingleShot(true);
    t->setInterval(ms);
    return t;
}

bool perfCanvasEnabled()
{
    static const bool on = qEnvironmentVariableIsSet("CORVANTIS_PERF_CANVAS");
    return on;
}

// The platform's native pixmap format, so that a scene painted on an image becomes a pixmap
// without a conversion.
QImage::Format sceneCacheImageFormat()
{
    static const QImage::Format format = [] {
        QPixmap px(1, 1);
        px.fill(Qt::white);
        return px.toImage().format();
    }();
    return format;
}

} // namespace

DrawingCanvas::DrawingCanvas(QWidget* parent)
    : QOpenGLWidget(parent)
    , m_switches(CanvasSwitches::fromEnvironment())
{
    m_panAdmittedBaseTypes = Corva::defaultPanAdmittedBaseTypes();

    if (FontManager* fonts = FontManager::instance())
        connect(fonts, &FontManager::catalogChanged, this, &DrawingCanvas::onFontCatalogChanged);

    setAttribute(Qt::WA_MouseTracking);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(400, 300);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setUpdateBehavior(QOpenGLWidget::NoPartialUpdate);
    m_view.resize(QSizeF(width(), height()));

    m_inlineTextEditorSyncTimer = singleShotTimer(this, 50);
    m_tileRefreshTimer = singleShotTimer(this, 80);
    connect(m_tileRefreshTimer, &QTimer::timeout, this, [this] { update(); });
    m_wheelSettleTimer = singleShotTimer(this, 300);
    connect(m_wheelSettleTimer, &QTimer::timeout, this, &DrawingCanvas::onWheelSettle);
    m_orthoDetailTimer = singleShotTimer(this, 180);
    m_terrainDetailTimer = singleShotTimer(this, 180);
    m_insertVertexHoverTimer = singleShotTimer(this, 320);
    m_vertexGripHoverTimer = singleShotTimer(this, 900);
    m_polylineGripHoverTimer = singleShotTimer(this, 900);
    m_lotizacionGripHoverTimer = singleShotTimer(this, 900);
}

DrawingCanvas::~DrawingCanvas() = default;

// --- View transform ---------------------------------------------------------------------

void DrawingCanvas::zoomIn()
{
    syncViewSize();
    m_view.zoomIn();
    schedulePointCloudHighQualityRefresh();
    update();
}

void DrawingCanvas::zoomOut()
{
    syncViewSize();
    m_view.zoomOut();
    schedulePointCloudHighQualityRefresh();
    update();
}

void DrawingCanvas::zoomToFit()
{
    m_view.clearViewStateRestored();
    computeViewExtents();
    update();
}

void DrawingCanvas::computeViewExtents()
{
    syncViewSize();
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    bool found = false;
    auto add = [&](double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        found = true;
    };
    if (m_lots) {
        for (const Lot& lot : *m_lots)
            for (const Vertex& v : lot.vertices)
                add(v.pos.x, v.pos.y);
    }
    if (m_baseGeometries) {
        for (const LineData& line : *m_baseGeometries) {
            if (!line.is_visible)
                continue;
            if (line.hatch.isEmpty() && line.leader.isEmpty()) {
                for (const Vertex& v : line.vertices)
                    add(v.pos.x, v.pos.y);
            } else {
                const QRectF b = baseGeometryWorldBounds(line);
                if (!b.isNull()) {
                    add(b.left(), b.top());
                    add(b.right(), b.bottom());
                }
            }
        }
    }
    if (m_surveyPoints) {
        for (const SurveyPoint& p : *m_surveyPoints)
            if (p.is_visible)
                add(p.pos.x, p.pos.y);
    }
    if (m_polylines) {
        for (const PolylineData& pl : *m_polylines)
            if (pl.is_visible)
                for (const Vec3& p : pl.points)
                    add(p.x, p.y);
    }
    if (m_terrainTin && m_terrainTin->is_visible) {
        for (const Vec3& v : m_terrainTin->vertices)
            add(v.x, v.y);
    }
    if (m_terrainContours && m_terrainContours->is_visible) {
        for (const TerrainContourLine& line : m_terrainContours->lines)
            for (const QPointF& p : line.points)
                add(p.x(), p.y());
    }
    if (!found)
        return;
    m_view.fitExtent(minX, minY, maxX, maxY);
    invalidateSceneImage();
}

void DrawingCanvas::zoomToWorldBounds(const QRectF& rect)
{
    syncViewSize();
    if (!m_view.zoomToWorldBounds(rect))
        return;
    invalidateSceneImage();
    update();
}

void DrawingCanvas::centerOnWorldPoint(const QPointF& world)
{
    syncViewSize();
    m_view.centerOnWorldPoint(world);
    invalidateSceneImage();
    update();
}

void DrawingCanvas::setViewState(const QPointF& center, double scale)
{
    syncViewSize();
    if (m_view.setViewState(center, scale))
        update();
}

bool DrawingCanvas::orthoModeActive(Qt::KeyboardModifiers modifiers) const
{
    return m_toggles.orthoMode || modifiers.testFlag(Qt::ShiftModifier);
}

QPointF DrawingCanvas::applyOrthoConstraint(const QPointF& p, const QPointF& anchor)
{
    return Corva::applyOrthoConstraint(p, anchor);
}

double DrawingCanvas::angleTextHeight() const
{
    if (m_labels.angleTextHeight > 1e-6)
        return m_labels.angleTextHeight;
    return std::max(std::max(m_labels.segmentTextHeight, 1e-6) * 0.6, 0.1);
}

void DrawingCanvas::panBy(const QPointF& delta)
{
    syncViewSize();
    const QPointF step = quantizedPanDelta(delta);
    m_view.setPan(m_view.pan() + step);
    requestPanOnlyUpdate();
}

// --- Repaint requests -------------------------------------------------------------------

void DrawingCanvas::update()
{
    m_requests.requestFull();
    QOpenGLWidget::update();
}

void DrawingCanvas::update(const QRect& rect)
{
    m_requests.requestFull();
    QOpenGLWidget::update(rect);
}

void DrawingCanvas::update(const QRegion& region)
{
    m_requests.requestFull();
    QOpenGLWidget::update(region);
}

void DrawingCanvas::repaint()
{
    m_requests.requestFull();
    QOpenGLWidget::repaint();
}

void DrawingCanvas::requestOverlayRefresh()
{
    m_requests.requestOverlay();
    QOpenGLWidget::update();
}

void DrawingCanvas::requestPanOnlyUpdate()
{
    m_requests.requestPanOnly();
    QOpenGLWidget::update();
}

QPointF DrawingCanvas::quantizedPanDelta(const QPointF& delta)
{
    return m_panQuantizer.quantize(delta, devicePixelRatioF());
}

bool DrawingCanvas::canReuseSceneCache() const
{
    return Corva::canReuseSceneCache(m_cacheKey, size(), devicePixelRatioF());
}

QColor DrawingCanvas::backgroundColor() const
{
    return m_theme == Dark ? CV::Dark::canvasBg() : CV::Light::canvasBg();
}

void DrawingCanvas::setCanvasTheme(CanvasTheme theme)
{
    if (m_theme == theme)
        return;
    m_theme = theme;
    invalidateSceneImage();
    update();
}

void DrawingCanvas::setVisualCaptureLayerMode(VisualCaptureLayerMode mode)
{
    m_captureMode = mode;
    update();
}

QImage DrawingCanvas::sceneImage() const
{
    return m_sceneCache.isNull() ? QImage() : m_sceneCache.toImage();
}

double DrawingCanvas::sceneInkFraction(const QRectF& rectPx) const
{
    if (!m_cacheKey.valid || m_sceneCache.isNull())
        return 0.0;
    return Corva::sceneInkFraction(m_sceneCache.toImage(), rectPx, backgroundColor());
}

QImage DrawingCanvas::sceneBackdrop(const QRect& rectPx) const
{
    if (!m_cacheKey.valid || m_sceneCache.isNull())
        return {};
    return Corva::sceneBackdrop(m_sceneCache.toImage(), rectPx);
}

void DrawingCanvas::setForcedPaintThreadFailuresForTests(int n)
{
    Corva::setForcedPaintThreadFailures(n);
}

std::uint64_t DrawingCanvas::paintThreadFallbackCount()
{
    return Corva::paintThreadFallbackCount();
}

QSet<QString> DrawingCanvas::defaultPanAdmittedBaseTypes()
{
    return Corva::defaultPanAdmittedBaseTypes();
}

// --- Frame ------------------------------------------------------------------------------

QSize DrawingCanvas::deviceSizeFor(double dpr) const
{
    // std::round: halves away from zero; at least one device pixel.
    return QSize(std::max(1, static_cast<int>(std::round(width() * dpr))),
                 std::max(1, static_cast<int>(std::round(height() * dpr))));
}

void DrawingCanvas::prepareSceneCacheForPaint()
{
    syncViewSize();
    SceneFrameInputs in;
    in.requests = m_requests.take();
    in.cache = m_cacheKey;
    in.widgetSize = size();
    in.dpr = devicePixelRatioF();
    in.pan = m_view.pan();
    in.scale = m_view.scale();
    in.wheelZoomActive = m_wheelZoomActive;
    in.externalPaintReuseEnabled = m_switches.externalPaintReuseEnabled;
    switch (decideSceneFrame(in)) {
    case SceneFrameAction::Keep:
        return;
    case SceneFrameAction::Incremental:
        if (!tryIncrementalSceneUpdate())
            rebuildSceneCache();
        return;
    case SceneFrameAction::Rebuild:
        rebuildSceneCache();
        return;
    }
}

void DrawingCanvas::rebuildSceneCache()
{
    m_panAdmissibilityKnown = false;
    if (width() < 1 || height() < 1) {
        m_sceneCache = QPixmap();
        m_sceneSpare = QPixmap();
        m_cacheKey = SceneCacheKey{};
        return;
    }
    const double r = devicePixelRatioF();
    const QSize dev = deviceSizeFor(r);

    if (!m_labelSprites)
        m_labelSprites = std::make_unique<CanvasLabelSpriteCache>();
    const FontManager* fonts = FontManager::instance();
    const LabelSpriteViewKey viewKey{m_view.scale(), m_view.pan(), m_view.centerPx(), r, dev,
                                     fonts ? fonts->generation() : 0};
    m_labelSpritesReusable = m_labelSpriteViewKeyValid && viewKey == m_labelSpriteViewKey;
    m_labelSpriteViewKey = viewKey;
    m_labelSpriteViewKeyValid = true;
    m_labelSprites->beginFrame(m_labelSpritesReusable, m_switches.exactLabelSprites, QSizeF(size()),
                               r, viewKey.fontGeneration);
    const quint64 hitsBefore = m_labelSprites->hits();
    const quint64 builtBefore = m_labelSprites->built();

    QPixmap target;
    // Lots painted in bands need an image the workers can paint rows of; it becomes the pixmap
    // without a conversion.
    const bool softStroke = softStrokeFrameWanted();
    if (lotBandsCandidate() || softStroke) {
        QImage image(dev, sceneCacheImageFormat());
        image.setDevicePixelRatio(r);
        image.fill(backgroundColor());
        paintSceneOnImage(image, softStroke);
        target = QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
    } else {
        if (!m_sceneSpare.isNull() && m_sceneSpare.size() == dev
            && std::abs(m_sceneSpare.devicePixelRatio() - r) < 0.001) {
            target = std::move(m_sceneSpare);
            m_sceneSpare = QPixmap();
        } else {
            target = QPixmap(dev);
            target.setDevicePixelRatio(r);
        }
        target.fill(backgroundColor());
        QPainter p(&target);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        drawCanvasScene(p);
    }
    if (!m_sceneCache.isNull() && m_sceneCache.size() == dev
        && std::abs(m_sceneCache.devicePixelRatio() - r) < 0.001)
        m_sceneSpare = std::move(m_sceneCache);
    m_sceneCache = std::move(target);
    m_cacheKey.valid = true;
    m_cacheKey.size = size();
    m_cacheKey.dpr = r;
    m_cacheKey.pan = m_view.pan();
    m_cacheKey.scale = m_view.scale();
    m_cacheKey.builtDuringWheelZoom = m_wheelZoomActive;
    ++m_rebuilds;

    m_labelSprites->endFrame(m_labelSpritesReusable);
    if (qEnvironmentVariableIsSet("CORVANTIS_PERF_CANVAS"))
        qInfo().noquote() << QStringLiteral("[PerfCanvas] sprites activos=%1 aciertos=+%2 construidos=+%3 total=%4")
                                 .arg(m_labelSpritesReusable ? 1 : 0)
                                 .arg(m_labelSprites->hits() - hitsBefore)
                                 .arg(m_labelSprites->built() - builtBefore)
                                 .arg(m_labelSprites->spriteCount());
    m_labelSpritesReusable = false;
}

IncrementalSceneContent DrawingCanvas::incrementalContent()
{
    IncrementalSceneContent c;
    c.baseGeometryCount = m_baseGeometries ? static_cast<int>(m_baseGeometries->size()) : 0;
    c.lotCount = m_lots ? static_cast<int>(m_lots->size()) : 0;
    auto present = [](const auto* list) { return list && !list->isEmpty(); };
    c.blockingContent = present(m_surveyPoints) || present(m_polylines)
                        || present(m_projectDimensions) || present(m_supportPointCallouts)
                        || present(m_dxfTexts)
                        || (m_terrainTin && !m_terrainTin->vertices.isEmpty() && !m_terrainTin->triangles.isEmpty())
                        || (m_terrainContours && !m_terrainContours->lines.isEmpty())
                        || m_captureMode != VisualCaptureLayerMode::Normal;
    if (!m_switches.baseStripCullEnabled || !m_panAdmissibilityKnown) {
        m_panAdmissible = baseGeometriesPanAdmissible(m_baseGeometries, m_panAdmittedBaseTypes);
        m_panAdmissibilityKnown = true;
    }
    c.baseGeometriesPanAdmissible = m_panAdmissible;
    return c;
}

bool DrawingCanvas::tryIncrementalSceneUpdate()
{
    const double r = devicePixelRatioF();
    const IncrementalScenePlan plan = planIncrementalSceneUpdate(
        m_cacheKey, size(), r, m_view.pan(), m_view.scale(), false, m_wheelZoomActive,
        incrementalContent());
    if (!plan.possible)
        return false;
    if (plan.nothingToDo)
        return true;
    if (m_sceneSpare.size() != m_sceneCache.size()
        || m_sceneSpare.devicePixelRatio() != m_cacheKey.dpr) {
        m_sceneSpare = QPixmap(m_sceneCache.size());
        m_sceneSpare.setDevicePixelRatio(m_cacheKey.dpr);
    }
    if (!m_switches.baseStripCullEnabled)
        m_sceneSpare.fill(backgroundColor());
    {
        QPainter p(&m_sceneSpare);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawPixmap(QPointF(plan.dx, plan.dy), m_sceneCache);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        QRegion region;
        for (const QRect& rc : plan.exposed)
            region += rc;
        p.setClipRegion(region);
        for (const QRect& rc : plan.exposed)
            p.fillRect(rc, backgroundColor());
        m_stripRepaintActive = true;
        drawCanvasScene(p);
        m_stripRepaintActive = false;
    }
    std::swap(m_sceneCache, m_sceneSpare);
    m_cacheKey.pan = m_view.pan();
    ++m_incrementals;
    return true;
}

QImage DrawingCanvas::renderSceneImage(double dpr)
{
    syncViewSize();
    const QSize dev(std::max(1, static_cast<int>(std::round(width() * dpr))),
                    std::max(1, static_cast<int>(std::round(height() * dpr))));
    QImage image(dev, sceneCacheImageFormat());
    image.setDevicePixelRatio(dpr);
    image.fill(backgroundColor());
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    drawCanvasScene(p);
    return image;
}

void DrawingCanvas::paintGL()
{
    prepareSceneCacheForPaint();
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    if (m_cacheKey.valid)
        p.drawPixmap(0, 0, m_sceneCache);
    else
        drawCanvasScene(p);
    drawMapHighlightOverlays(p);
    drawMapLiveOverlays(p);
    drawLotWarningMarkers(p);
    drawSurveyLabelDragOverlay(p);
    // Live overlays (tool previews, hover, crosshair) are painted here by the input code.
    Corva::paintInputOverlay(p, inputOverlay());
}

void DrawingCanvas::drawCanvasScene(QPainter& painter)
{
    const QRect widgetRect(0, 0, width(), height());
    painter.fillRect(widgetRect, backgroundColor());
    painter.setClipRect(widgetRect, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);

    ScenePassConditions cond;
    cond.captureMode = m_captureMode;
    cond.hasRoadCrossSections = m_hasRoadCrossSections;
    cond.basemapDrawable = basemapDrawable();
    cond.gridShown = m_showGrid;
    const QList<ScenePass> passes = scenePassOrder(cond);

    const bool perf = perfCanvasEnabled() && m_captureMode == VisualCaptureLayerMode::Normal;
    QElapsedTimer clock;
    if (perf)
        clock.start();
    QList<QPair<QString, qint64>> times;
    qint64 last = 0;
    auto lap = [&](const QString& label) {
        if (!perf)
            return;
        const qint64 now = clock.nsecsElapsed();
        if (!times.isEmpty() && times.last().first == label)
            times.last().second += now - last;
        else
            times.append({label, now - last});
        last = now;
    };
    lap(QStringLiteral("fill"));

    for (ScenePass pass : passes) {
        switch (pass) {
        case ScenePass::SatelliteTiles:
            drawSatelliteTiles(painter);
            break;
        case ScenePass::Orthomosaics:
            drawOrthomosaics(painter);
            break;
        case ScenePass::ExternalMapLayers:
            drawExternalMapLayers(painter);
            break;
        case ScenePass::TerrainRasters:
            drawTerrainRasters(painter);
            break;
        case ScenePass::PointClouds:
            drawPointClouds(painter);
            break;
        case ScenePass::Grid:
            drawGrid(painter);
            break;
        case ScenePass::TerrainTin:
            drawTerrainTin(painter);
            break;
        case ScenePass::TerrainContours:
            drawTerrainContours(painter);
            break;
        case ScenePass::BaseGeometries:
            drawBaseGeometries(painter, m_hasRoadCrossSections ? BaseGeometryPass::WithoutRoadCrossSections
                                                                : BaseGeometryPass::All);
            break;
        case ScenePass::RoadCrossSectionGeometry:
            drawBaseGeometries(painter, BaseGeometryPass::RoadCrossSectionsOnly);
            break;
        case ScenePass::Lots:
            if (lotBandsEligible(painter))
                drawLotsInBands(painter);
            else
                drawLots(painter);
            break;
        case ScenePass::ManzanaLabels:
            drawManzanaLabels(painter);
            break;
        case ScenePass::SupportPointCallouts:
            drawSupportPointCallouts(painter);
            break;
        case ScenePass::BaseGeometryCallouts:
            drawBaseGeometryCallouts(painter, true);
            break;
        case ScenePass::ProjectDimensions:
            drawProjectDimensions(painter, true);
            break;
        case ScenePass::DxfTexts:
            drawDxfTexts(painter);
            break;
        case ScenePass::ProjectTexts:
            drawProjectTexts(painter);
            break;
        case ScenePass::Polylines:
            drawPolylines(painter);
            break;
        case ScenePass::SurveyPoints:
            drawSurveyPoints(painter);
            break;
        default:
            // Map layers, rasters, terrain, texts, dimensions and callouts have passes of their own.
            break;
        }
        lap(scenePassPerfLabel(pass));
    }
    if (perf) {
        QString line = QStringLiteral("[PerfCanvas] total=%1ms zoom=%2")
                           .arg(clock.nsecsElapsed() / 1e6, 0, 'f', 1)
                           .arg(m_view.scale(), 0, 'g', 4);
        for (const auto& t : times)
            if (t.second > 99999)
                line += QStringLiteral(" %1=%2ms").arg(t.first).arg(t.second / 1e6, 0, 'f', 1);
        qInfo().noquote() << line;
    }
}

void DrawingCanvas::invalidateBaseGeometryRenderCache()
{
    m_baseRenderCache.markDirty();
    // Callouts and dimensions key their caches on this revision.
    ++m_geometryRevision;
}

QList<int> DrawingCanvas::queryBaseGeometryCandidateIndices(const QRectF& worldRect) const
{
    if (isGuiThread())
        m_baseRenderCache.rebuildIfNeeded(m_baseGeometries, m_points.radius);
    if (!m_baseGeometries || m_baseGeometries->isEmpty() || m_baseRenderCache.dirty())
        return {};
    return m_baseRenderCache.query(worldRect);
}


bool DrawingCanvas::lotBandsCandidate() const
{
    LotBandInputs in;
    in.enabled = m_lotBandsEnabled;
    in.lotCount = m_lots ? static_cast<int>(m_lots->size()) : 0;
    in.dpr = devicePixelRatioF();
    in.idealThreadCount = QThread::idealThreadCount();
    in.labelSpritesReusable = m_labelSpritesReusable;
    return Corva::lotBandsCandidate(in);
}

bool DrawingCanvas::lotBandsEligible(const QPainter& painter) const
{
    if (!lotBandsCandidate() || m_stripRepaintActive)
        return false;
    const QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image)
        return false;
    if (!dprHasSmallDenominator(device->devicePixelRatioF()))
        return false;
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster && painter.worldTransform().isIdentity();
}

void DrawingCanvas::drawLotsInBands(QPainter& painter)
{
    auto* image = static_cast<QImage*>(painter.device());
    const double r = image->devicePixelRatio();
    const QList<LotBand> bands = planLotBands(height(), image->height(), r, QThread::idealThreadCount());
    if (bands.isEmpty()) {
        drawLots(painter);
        return;
    }
    // Everything drawLots reads lazily is prepared here, on the GUI thread, before the bands
    // start; the workers only read.
    prepareLotsForParallelPaint();
    std::vector<QImage> copies;
    copies.reserve(bands.size());
    for (const LotBand& band : bands) {
        QImage copy = image->copy(0, band.copyFirstRow, image->width(), band.copyEndRow - band.copyFirstRow);
        copy.setDevicePixelRatio(r);
        copies.push_back(std::move(copy));
    }
    const QPainter::RenderHints hints = painter.renderHints();
    const QRectF viewport(0, 0, width(), height());
    QList<QFuture<void>> jobs;
    jobs.reserve(bands.size());
    for (size_t i = 0; i < copies.size(); ++i) {
        QImage* target = &copies[i];
        const int top = bands[static_cast<int>(i)].logicalTop;
        // The rows of the copy, in the painter's (widget) coordinates: nothing outside them can
        // reach the band image, so the lot query may stop there.
        const QRectF rows = viewport.intersected(QRectF(0, top, width(), target->height() / r));
        jobs.append(QtConcurrent::run(canvasPaintPool(), [this, target, top, hints, rows] {
            QPainter p(target);
            p.setRenderHints(hints);
            p.translate(0, -top);
            p.setClipRect(rows);
            RasterClipHint& hint = rasterClipHint();
            const RasterClipHint saved = hint;
            hint.device = target;
            hint.rects = {QRectF(target->rect())};
            drawLots(p);
            hint = saved;
        }));
    }
    // Blocks without processing events: nothing may re-enter the canvas while workers read it.
    for (QFuture<void>& job : jobs)
        job.waitForFinished();
    const qsizetype bytes = image->bytesPerLine();
    for (int i = 0; i < bands.size(); ++i) {
        const LotBand& band = bands[i];
        const QImage& copy = copies[static_cast<size_t>(i)];
        const qsizetype n = std::min(bytes, copy.bytesPerLine());
        for (int row = band.ownFirstRow; row < band.ownEndRow; ++row)
            std::memcpy(image->scanLine(row), copy.constScanLine(row - band.copyFirstRow), static_cast<size_t>(n));
    }
    ++m_lotBandPaints;
}

void DrawingCanvas::syncViewSize()
{
    if (m_view.size() == QSizeF(width(), height()))
        return;
    const bool restored = m_view.viewStateRestored();
    m_view.resize(QSizeF(width(), height()));
    if (restored)
        m_view.setViewState(m_view.viewCenterWorld(), m_view.scale());
}

// --- Events -----------------------------------------------------------------------------

void DrawingCanvas::resizeEvent(QResizeEvent* event)
{
    const bool wasEmpty = m_view.size().isEmpty();
    const bool restored = m_view.viewStateRestored();
    QOpenGLWidget::resizeEvent(event);
    m_view.resize(QSizeF(width(), height()));
    // The first non-empty size with data fits the view, unless a saved view was restored.
    if (wasEmpty && !size().isEmpty() && hasRenderableData() && !restored)
        computeViewExtents();
    invalidateSceneImage();
    update();
}

void DrawingCanvas::wheelEvent(QWheelEvent* event)
{
    const double delta = event->angleDelta().y();
    if (delta == 0.0) {
        event->ignore();
        return;
    }
    m_view.wheelZoom(delta, event->position());
    schedulePointCloudHighQualityRefresh();
    if (m_toggles.zoomHairlineMode) {
        m_wheelZoomActive = true;
        m_wheelSettleTimer->start();
    }
    update();
    event->accept();
}

void DrawingCanvas::mousePressEvent(QMouseEvent* event)
{
    inputPress(event);
}

void DrawingCanvas::mouseMoveEvent(QMouseEvent* event)
{
    inputMove(event);
}

void DrawingCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    inputRelease(event);
}

void DrawingCanvas::onWheelSettle()
{
    m_wheelZoomActive = false;
    if (m_cacheKey.builtDuringWheelZoom)
        update();
}

void DrawingCanvas::onFontCatalogChanged()
{
    invalidateLotSpatialCache();
    invalidateSceneImage();
    update();
}

void DrawingCanvas::initializeGL()
{
    QString renderer, version;
    if (QOpenGLContext* ctx = context()) {
        if (QOpenGLFunctions* f = ctx->functions()) {
            if (const auto* s = reinterpret_cast<const char*>(f->glGetString(GL_RENDERER)))
                renderer = QString::fromLatin1(s);
            if (const auto* s = reinterpret_cast<const char*>(f->glGetString(GL_VERSION)))
                version = QString::fromLatin1(s);
        }
    }
    m_runtime = canvasRuntimeInfo(renderer, version,
                                  QCoreApplication::testAttribute(Qt::AA_UseSoftwareOpenGL));
    qInfo().noquote() << QStringLiteral("[CanvasGL] %1 renderer=%2 version=%3")
                             .arg(m_runtime.description, m_runtime.renderer, m_runtime.version);
}
