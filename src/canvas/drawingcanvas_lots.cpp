// Lot rendering members of DrawingCanvas: the lot caches (spatial index, focus, shared-vertex
// numbering), the warm-up before banded painting and the lot hit tests. The logic lives in the
// plain classes of canvas/lots; these members bind them to the canvas state.

#include "canvas/drawingcanvas.h"

#include "app/appconfig.h"
#include "canvas/canvaslabelspritecache.h"
#include "canvas/lots/lothittest.h"
#include "canvas/lots/lotlabeltext.h"
#include "canvas/lots/lotlabelmeasures.h"
#include "canvas/lots/lotpaintplan.h"
#include "canvas/lots/lotpass.h"
#include "canvas/lots/lotwarningmarkers.h"
#include "canvas/lots/manzanalabels.h"
#include "core/guithread.h"
#include "model/lot/lot.h"

#include <QImage>
#include <QPainter>

using namespace Corva;

void DrawingCanvas::invalidateLotSpatialCache()
{
    m_lotSpatial.markDirty();
    const bool hadAnchors = !m_manzanaLabelAnchors.isEmpty();
    m_manzanaLabelAnchors.clear();
    if (hadAnchors)
        emit manzanaLabelAnchorsChanged();
    m_lotFocus.markDirty();
}

void DrawingCanvas::rebuildLotSpatialCacheIfNeeded() const
{
    m_lotSpatial.rebuildIfNeeded(m_lots);
}

QList<int> DrawingCanvas::queryLotCandidateIndices(const QRectF& worldRect) const
{
    // Band workers only read: the warm-up built the cache before they started.
    if (isGuiThread())
        rebuildLotSpatialCacheIfNeeded();
    if (!m_lots || m_lots->isEmpty() || m_lotSpatial.dirty())
        return {};
    return m_lotSpatial.query(worldRect);
}

const DrawingCanvas::LotSpatialCacheEntry* DrawingCanvas::lotSpatialCacheEntry(int index) const
{
    if (isGuiThread())
        rebuildLotSpatialCacheIfNeeded();
    return m_lotSpatial.dirty() ? nullptr : m_lotSpatial.entry(index);
}

void DrawingCanvas::invalidateLotFocusCache()
{
    m_lotFocus.markDirty();
}

void DrawingCanvas::rebuildLotFocusCacheIfNeeded() const
{
    const int count = m_lots ? static_cast<int>(m_lots->size()) : 0;
    if (!m_lotFocus.needsRebuild(m_selection.lots.active, count))
        return;
    rebuildLotSpatialCacheIfNeeded();
    m_lotFocus.rebuildIfNeeded(m_lots, m_selection.lots.active, m_toggles.lotFocusMode, m_lotSpatial);
}

double DrawingCanvas::lotFocusStrengthAtPoint(const QPointF& world) const
{
    if (!m_toggles.lotFocusMode)
        return 0.0;
    if (isGuiThread())
        rebuildLotFocusCacheIfNeeded();
    return m_lotFocus.strengthAtPoint(world);
}

double DrawingCanvas::lotFocusStrengthForSegment(const QPointF& a, const QPointF& b) const
{
    return lotFocusStrengthAtPoint((a + b) / 2.0);
}

bool DrawingCanvas::lotFocusCanAffectBounds(const QRectF& worldRect) const
{
    if (!m_toggles.lotFocusMode)
        return false;
    if (isGuiThread())
        rebuildLotFocusCacheIfNeeded();
    return m_lotFocus.canAffectBounds(worldRect);
}

QColor DrawingCanvas::lotFocusAdjustedColor(const QColor& c, double strength) const
{
    return Corva::lotFocusAdjustedColor(c, strength, static_cast<int>(m_theme));
}

void DrawingCanvas::invalidateSharedVertexLabelCache()
{
    m_sharedVertexLabels.markDirty();
}

void DrawingCanvas::rebuildSharedVertexLabelCacheIfNeeded() const
{
    m_sharedVertexLabels.rebuildIfNeeded(m_lots, m_labels.sharedVertices, m_labels.vertexLabelPrefix,
                                         m_labels.alphabeticVertexNaming);
}

QList<std::pair<QPointF, int>> DrawingCanvas::sharedVertexNumbering() const
{
    if (!m_lots || m_lots->isEmpty() || !m_labels.sharedVertices)
        return {};
    rebuildSharedVertexLabelCacheIfNeeded();
    return sharedVertexNumberPositions(*m_lots, m_sharedVertexLabels.numbering());
}

void DrawingCanvas::prepareLotsForParallelPaint() const
{
    rebuildLotSpatialCacheIfNeeded();
    rebuildLotFocusCacheIfNeeded();
    if (m_labels.sharedVertices)
        rebuildSharedVertexLabelCacheIfNeeded();
    // The application's number format is read here, once, for every band.
    if (const AppConfig* config = AppConfig::instance())
        m_lotPassFormat = config->formatConfig();
    // Lazily refreshed lot metrics are refreshed here, never by a worker.
    if (m_lots)
        for (const Lot& lot : *m_lots)
            if (lot.metrics_dirty)
                lot.recalcMetrics();
}

QList<int> DrawingCanvas::hitTestLotCandidates(const QPointF& worldPoint) const
{
    if (!m_lots || m_lots->isEmpty())
        return {};
    rebuildLotSpatialCacheIfNeeded();
    return lotHitCandidates(*m_lots, m_lotSpatial, worldPoint, m_view);
}

int DrawingCanvas::hitTestLot(const QPointF& worldPoint) const
{
    const QList<int> hits = hitTestLotCandidates(worldPoint);
    return hits.isEmpty() ? -1 : hits.first();
}

int DrawingCanvas::hitTestSelectedLot(const QPointF& worldPoint) const
{
    if (!m_lots || m_lots->isEmpty() || m_selection.lots.selected.isEmpty())
        return -1;
    rebuildLotSpatialCacheIfNeeded();
    static const bool farZoomOff = qEnvironmentVariableIsSet("CORVANTIS_DISABLE_FAR_ZOOM_PICK_TOLERANCE");
    return selectedLotHit(*m_lots, m_lotSpatial, m_selection.lots.selected, worldPoint, m_view, farZoomOff);
}

void DrawingCanvas::drawLots(QPainter& painter) const
{
    if (!m_lots || m_lots->isEmpty())
        return;
    if (isGuiThread())
        prepareLotsForParallelPaint();
    LotPassInputs in;
    in.lots = m_lots;
    in.spatial = &m_lotSpatial;
    in.focus = m_toggles.lotFocusMode ? &m_lotFocus : nullptr;
    in.shared = m_labels.sharedVertices ? &m_sharedVertexLabels.numbering() : nullptr;
    in.view = &m_view;
    in.labels = &m_labels;
    in.colors = &m_colors;
    in.toggles = &m_toggles;
    in.format = m_lotPassFormat;
    in.theme = static_cast<int>(m_theme);
    in.dpr = painter.device() ? painter.device()->devicePixelRatioF() : devicePixelRatioF();
    in.wheelZoomActive = m_wheelZoomActive;
    in.activeIndex = m_selection.lots.active;
    in.selected = &m_selection.lots.selected;
    in.selectedVisualCount = static_cast<int>(m_selection.lots.selected.size());
    in.fonts = m_lotLabelFonts;
    in.sampleMode = m_lotLabelSampleMode;
    in.edits = &m_lotLiveEdits;
    in.labelReachWorld = lotLabelReachWorld();
    in.viewportPx = QRectF(QPointF(0, 0), m_view.size());
    // Labels of an unchanged view are copied from the previous rebuild's sprites (GUI thread
    // only; bands never run with reusable sprites).
    const bool sprites = isGuiThread() && m_labelSpritesReusable && m_labelSprites;
    LotLabelSpriteScope spriteScope(sprites ? m_labelSprites.get() : nullptr);
    paintLotPass(painter, in);
}

double DrawingCanvas::lotLabelReachWorld() const
{
    if (isGuiThread())
        rebuildLotSpatialCacheIfNeeded();
    return Corva::lotLabelReachWorld(m_labels, m_lotSpatial.labelOverrides(), m_view.scale());
}

QRectF DrawingCanvas::centralCalloutWorldBounds(const Lot& lot, int index) const
{
    return lotCentralCalloutWorldBounds(lot, index, m_labels, m_lotPassFormat, {}, {});
}

double DrawingCanvas::reportedLotArea(const Lot& lot) const
{
    // Without a geodesic measure context (set by the command previews) the planar area.
    if (lot.metrics_dirty)
        lot.recalcMetrics();
    return lot.area;
}

void DrawingCanvas::setLotLabelFonts(const LotLabelFonts& fonts)
{
    if (m_lotLabelFonts == fonts)
        return;
    m_lotLabelFonts = fonts;
    update();
}

void DrawingCanvas::setLotWarningMarkers(const QHash<int, QString>& markers)
{
    if (m_lotWarningMarkers == markers)
        return;
    m_lotWarningMarkers = markers;
    requestOverlayRefresh();
}

void DrawingCanvas::drawLotWarningMarkers(QPainter& painter) const
{
    if (!m_lots || m_lots->isEmpty() || m_lotWarningMarkers.isEmpty())
        return;
    rebuildLotSpatialCacheIfNeeded();
    const QList<LotWarningMarker> markers = lotWarningMarkerPoints(*m_lots, m_lotSpatial, m_lotWarningMarkers, m_view);
    paintLotWarningMarkers(painter, markers, QRectF(-48, -48, width() + 96, height() + 96));
}

int DrawingCanvas::hitTestLotWarningMarker(const QPointF& screenPos) const
{
    if (!m_lots || m_lots->isEmpty() || m_lotWarningMarkers.isEmpty())
        return -1;
    rebuildLotSpatialCacheIfNeeded();
    return hitLotWarningMarker(lotWarningMarkerPoints(*m_lots, m_lotSpatial, m_lotWarningMarkers, m_view), screenPos);
}

void DrawingCanvas::drawManzanaLabels(QPainter& painter)
{
    if (!m_lots || m_lots->isEmpty() || !m_manzanaLabelsShown)
        return;
    ManzanaLabelInputs in;
    in.lots = m_lots;
    in.view = &m_view;
    in.labels = &m_labels;
    in.colour = lotThemeContrast(m_colors.manzana, m_theme == Dark);
    in.fonts = m_lotLabelFonts;
    if (const AppConfig* config = AppConfig::instance())
        in.format = config->formatConfig();
    in.activeIndex = m_selection.lots.active;
    in.selected = &m_selection.lots.selected;
    in.moving = m_lotLiveEdits.moving();
    in.moveDelta = m_lotLiveEdits.moveDelta;
    if (paintManzanaLabels(painter, in, m_manzanaLabelAnchors))
        emit manzanaLabelAnchorsChanged();
}

void DrawingCanvas::ensureManzanaLabelAnchors()
{
    if (!m_lots || !m_manzanaLabelsShown)
        return;
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    QPainter p(&scratch);
    drawManzanaLabels(p);
}

void DrawingCanvas::copyLotAnnotationColorsFrom(const DrawingCanvas& other)
{
    m_colors = other.m_colors;
    invalidateSceneImage();
}

void DrawingCanvas::applyLotLabelSampleStyle()
{
    CanvasLotLabelSettings& s = m_labels;
    s.showVertexLabels = true;
    s.showSegmentLabels = true;
    s.showBearingLabels = true;
    s.showAngleLabels = true;
    s.angleLeader = false;
    s.showPropietario = true;
    s.showLotName = true;
    s.showLotArea = true;
    s.showPerimeter = true;
    s.showCentroid = false;
    s.sharedVertices = false;
    s.segmentLabelsOutside = false;
    s.useDirectrices = false;
    s.vertexLabelPrefix = QStringLiteral("P");
    s.alphabeticVertexNaming = false;
    s.areaPrefix.clear();
    s.perimeterPrefix.clear();
    s.ownerLabelSingular = QStringLiteral("Propietario");
    s.ownerLabelPlural = QStringLiteral("Propietarios");
    s.vertexTextHeight = 10.6;
    s.vertexLabelDistance = 6.05;
    s.vertexCircleRadius = 1.0;
    s.vertexCircleFill = false;
    s.vertexCircleFillColor = QColor();
    s.segmentTextHeight = 8.75;
    s.segmentLabelDistance = 4.8;
    s.bearingTextHeight = 7.82;
    s.bearingLabelDistance = 2.51;
    s.angleTextHeight = 5.25;
    s.angleArcRadius = 0.0;
    s.angleArrowSize = 0.0;
    s.angleLeaderLength = 0.0;
    s.ownerTextHeight = 9.7;
    s.nameTextHeight = 9.7;
    s.areaPerimeterTextHeight = 9.7;
    s.lotLabelRotation = 0.0;
    s.centralLabelsOutside = false;
    s.centralCalloutStyle = 0;
    s.centralCalloutGapFactor = 3.0;
    s.centralCalloutArrowFactor = 0.7;
    m_manzanaLabelsShown = false;
    m_lotLabelSampleMode = true;
    invalidateSharedVertexLabelCache();
    invalidateSceneImage();
}

QRectF DrawingCanvas::paintLotsPreview(QPainter& painter, const QSize& size, const QRectF& worldRect)
{
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    if (this->size() != size)
        resize(size);
    // The preview image, not the widget (which may keep a minimum size), frames the view.
    m_view.resize(QSizeF(size));
    m_view.zoomToWorldBounds(worldRect);
    invalidateSceneImage();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    drawLots(painter);
    drawManzanaLabels(painter);
    painter.restore();
    QRectF bounds;
    bool first = true;
    if (m_lots) {
        for (const Lot& lot : *m_lots) {
            for (const Vertex& v : lot.vertices) {
                const QRectF r(m_view.worldToScreen(QPointF(v.pos.x, v.pos.y)), QSizeF(0.001, 0.001));
                bounds = first ? r : bounds.united(r);
                first = false;
            }
        }
    }
    return bounds;
}

void DrawingCanvas::setLotLiveEdits(const LotLiveEdits& edits)
{
    m_lotLiveEdits = edits;
    update();
}
