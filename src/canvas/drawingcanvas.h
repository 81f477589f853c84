#pragma once

// The model-space canvas of the main window: a QOpenGLWidget painted only with QPainter. It
// owns no model data: the main window hands it const pointers to the project's lists after
// every change. The widget is a thin shell over plain classes that tests reach without an
// OpenGL context: the view transform, the scene repaint/cache decisions and pass order, the
// paint pool, the selection state and the display settings. Offscreen (no GL context) the
// scene can be rendered into a QImage with renderSceneImage.

#include "canvas/canvasdisplaysettings.h"
#include "canvas/canvasruntime.h"
#include "canvas/canvassceneplan.h"
#include "canvas/canvasselection.h"
#include "canvas/canvasviewtransform.h"
#include "canvas/base/basegeometryrendercache.h"
#include "canvas/lots/lotspatialcache.h"
#include "canvas/entities/canvaslayerlookup.h"
#include "canvas/entities/cadlinetypepaint.h"
#include "canvas/entities/basegeometrypass.h"
#include "canvas/entities/polylinepaint.h"
#include "canvas/entities/polylinerendercache.h"
#include "canvas/text/dxftextlayer.h"
#include "canvas/text/projecttextlayer.h"
#include "canvas/entities/basegeometrycallouts.h"
#include "canvas/dimensions/dimensionpaint.h"
#include "dxf/dxfbridge.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QOpenGLWidget>
#include <QPixmap>

#include <cstdint>
#include <memory>

class QTimer;

namespace Corva {
class CanvasLabelSpriteCache;
}

namespace Corva {
class Lot;
struct LineData;
struct PolylineData;
struct TextData;
struct DimensionData;
struct SurveyPoint;
struct SupportPointCallout;
struct TerrainContourSet;
struct TerrainTinSurface;
} // namespace Corva

class DrawingCanvas : public QOpenGLWidget
{
    Q_OBJECT
public:
    enum CanvasTheme { Dark = 0, Light = 1 };
    using VisualCaptureLayerMode = Corva::VisualCaptureLayerMode;
    enum class BaseGeometryPass { All = 0, WithoutRoadCrossSections = 1, RoadCrossSectionsOnly = 2 };

    explicit DrawingCanvas(QWidget* parent = nullptr);
    ~DrawingCanvas() override;

    // --- View transform ---
    void zoomIn();
    void zoomOut();
    void zoomToFit();
    void computeViewExtents();
    void zoomToWorldBounds(const QRectF& rect);
    void centerOnWorldPoint(const QPointF& world);
    QPointF viewCenterWorld() const { return m_view.viewCenterWorld(); }
    void setViewState(const QPointF& center, double scale);
    QRectF visibleWorldRect() const { return m_view.visibleWorldRect(); }
    void setViewOcclusionLeft(int px) { m_view.setOcclusionLeft(px); }
    bool orthoModeActive(Qt::KeyboardModifiers modifiers) const;
    static QPointF applyOrthoConstraint(const QPointF& p, const QPointF& anchor);
    double angleTextHeight() const;
    bool shouldSkipLabels() const { return false; }
    const Corva::CanvasViewTransform& viewTransform() const { return m_view; }
    double viewScale() const { return m_view.scale(); }
    QPointF viewPan() const { return m_view.pan(); }
    QPointF worldToScreen(const QPointF& w) const { return m_view.worldToScreen(w); }
    QPointF screenToWorld(const QPointF& s) const { return m_view.screenToWorld(s); }
    // Pans by a screen delta in whole device pixels (the input's drag) and asks for a pan frame.
    void panBy(const QPointF& delta);

    // --- Repaint requests (hide QWidget's: every update/repaint is a full scene rebuild) ---
    void update();
    void update(const QRect& rect);
    void update(const QRegion& region);
    void repaint();
    void requestOverlayRefresh();
    void requestPanOnlyUpdate();
    QPointF quantizedPanDelta(const QPointF& delta);
    bool canReuseSceneCache() const;
    void invalidateSceneImage() { m_cacheKey.valid = false; }
    bool sceneCacheValid() const { return m_cacheKey.valid; }

    // Test seam: paints the scene passes into an image of the widget's size at the ratio.
    QImage renderSceneImage(double dpr = 1.0);
    // The scene image as the last frame left it (null before the first frame).
    QImage sceneImage() const;
    int sceneRebuildCount() const { return m_rebuilds; }
    int sceneIncrementalCount() const { return m_incrementals; }
    // Runs the frame's scene decision and rebuild/shift without a GL context (tests, captures).
    void prepareSceneCacheForPaint();

    CanvasTheme canvasTheme() const { return m_theme; }
    void setCanvasTheme(CanvasTheme theme);
    QColor backgroundColor() const;
    VisualCaptureLayerMode visualCaptureLayerMode() const { return m_captureMode; }
    void setVisualCaptureLayerMode(VisualCaptureLayerMode mode);

    double sceneInkFraction(const QRectF& rectPx) const;
    QImage sceneBackdrop(const QRect& rectPx) const;
    static void setForcedPaintThreadFailuresForTests(int n);
    static std::uint64_t paintThreadFallbackCount();
    static QSet<QString> defaultPanAdmittedBaseTypes();

    // --- Data hand-off ---
    void setLots(const QList<Corva::Lot>* lots, int activeIndex);
    void setBaseGeometries(const QList<Corva::LineData>* lines);
    void setPolylines(const QList<Corva::PolylineData>* polylines);
    void setProjectTexts(const QList<Corva::TextData>* texts);
    void setProjectDimensions(const QList<Corva::DimensionData>* dimensions);
    void setSurveyPoints(const QList<Corva::SurveyPoint>* points);
    void setSupportPointCallouts(const QList<Corva::SupportPointCallout>* callouts);
    // Imported DXF texts: never counted as data, no selection; one blocks incremental pans.
    void setDxfTexts(const QList<Corva::DxfBridge::DxfText>* texts);
    void setTerrainContours(const Corva::TerrainContourSet* contours);
    void setTerrainTinSurface(const Corva::TerrainTinSurface* tin);
    void setDimensionDefaultPrototype(const Corva::DimensionData& prototype);
    const Corva::DimensionData& dimensionDefaultPrototype() const;

    void setActiveLotIndex(int index);
    void setActiveBaseGeometryIndex(int index);
    void setActivePolylineIndex(int index);
    void setActiveProjectTextIndex(int index);
    void setActiveDimensionIndex(int index);
    void setSelectedLotIndices(const QList<int>& indices);
    void setSelectedSurveyPointIndices(const QList<int>& indices);
    QList<int> selectedSurveyPointIndices() const { return Corva::sortedIndexVector(m_selection.surveyPoints); }
    // Makes the base-geometry references follow their geometries by id after the list changed
    // in place; a different list drops them all. True when references were remapped.
    bool syncBaseGeometryIndexReferences(const QList<Corva::LineData>* lines);

    int activeLotIndex() const { return m_selection.lots.active; }
    int activeBaseGeometryIndex() const { return m_selection.baseGeometries.active; }
    int activePolylineIndex() const { return m_selection.polylines.active; }
    int activeProjectTextIndex() const { return m_selection.projectTexts.active; }
    int activeDimensionIndex() const { return m_selection.dimensions.active; }
    QList<int> selectedLotIndices() const { return Corva::sortedIndexVector(m_selection.lots.selected); }
    Corva::CanvasSelectionState& selectionState() { return m_selection; }
    const Corva::CanvasSelectionState& selectionState() const { return m_selection; }
    bool hasRenderableData() const;
    bool hasRoadCrossSectionGeometry() const { return m_hasRoadCrossSections; }
    std::uint64_t geometryRevision() const { return m_geometryRevision; }

    // --- Display settings ---
    const Corva::CanvasLotLabelSettings& lotLabelSettings() const { return m_labels; }
    const Corva::CanvasSurveyPointSettings& surveyPointSettings() const { return m_points; }
    const Corva::CanvasLotColors& lotColors() const { return m_colors; }
    const Corva::CanvasDisplayToggles& displayToggles() const { return m_toggles; }
    Corva::CanvasLotLabelSettings& lotLabelSettingsForUpdate() { return m_labels; }

    void setShowVertexLabels(bool v);
    void setVertexTextHeight(double v);
    void setVertexLabelDistance(double v);
    void setVertexCircleRadius(double v);
    void setShowSegmentLabels(bool v);
    void setSegmentTextHeight(double v);
    void setSegmentLabelDistance(double v);
    void setSegmentLabelsOutside(bool v);
    void setUseDirectrices(bool v);
    void setDirectricesThreshold(double v);
    void setDirectrixLength(double v);
    void setShowBearingLabels(bool v);
    void setBearingTextHeight(double v);
    void setBearingLabelDistance(double v);
    void setShowAngleLabels(bool v);
    void setAngleTextHeight(double v);
    void setAngleArcRadius(double v);
    void setAngleArrowSize(double v);
    void setAngleLeaderLength(double v);
    void setAngleLeader(bool v);
    void setShowPropietario(bool v);
    void setShowLotName(bool v);
    void setShowLotArea(bool v);
    void setShowPerimeter(bool v);
    void setOwnerTextHeight(double v);
    void setNameTextHeight(double v);
    void setAreaPerimeterTextHeight(double v);
    void setCentralLabelsOutside(bool v);
    void setCentralCalloutStyle(const QString& id);
    void setCentralCalloutGapFactor(double v);
    void setCentralCalloutArrowFactor(double v);
    void setLotLabelRotation(double degrees);
    void setOwnerLabelSingular(const QString& v);
    void setOwnerLabelPlural(const QString& v);
    void setAreaPrefix(const QString& v);
    void setPerimeterPrefix(const QString& v);
    void setShowCentroid(bool v);
    void setCentroidSize(double v);
    void setCentroidShape(const QString& v);
    void setCentroidTextHeight(double v);
    void setManzanaTextHeight(double v);
    void setManzanaPrefix(const QString& v);

    void setShowSurveyPoints(bool v);
    void setShowSurveyPointLabels(bool v);
    void setColorPointsByAttribute(bool v);
    void setSurveyPointTextHeight(double v);
    void setSurveyPointRadius(double v);
    void setSurveyPointShape(const QString& v);
    void setSurveyPointLabelType(const QString& v);
    void setSurveyPointBaseColor(const QColor& c);
    QColor surveyPointBaseColor() const;
    QColor surveyPointThemeColor() const;

    void setLineweightDisplayEnabled(bool v);
    void setLotFocusModeEnabled(bool v);
    void setZoomHairlineModeEnabled(bool v);
    void setOrthoModeEnabled(bool v);

    void setLotPoligonoColor(const QColor& c);
    void setLotCirculosColor(const QColor& c);
    void setLotVerticesColor(const QColor& c);
    void setLotDistanciasColor(const QColor& c);
    void setLotRumbosColor(const QColor& c);
    void setLotAngulosColor(const QColor& c);
    void setLotEtiquetasColor(const QColor& c);
    void setLotPropietarioColor(const QColor& c);
    void setLotNombreLoteColor(const QColor& c);
    void setLotAreaColor(const QColor& c);
    void setLotPerimetroColor(const QColor& c);
    void setLotContextoColor(const QColor& c);
    void setLotGrillaColor(const QColor& c);
    void setLotManzanaColor(const QColor& c);

    // Construction switches (read once from the environment) and the runtime found by initializeGL.
    const Corva::CanvasSwitches& switches() const { return m_switches; }
    const Corva::CanvasRuntimeInfo& runtimeInfo() const { return m_runtime; }
    bool wheelZoomActive() const { return m_wheelZoomActive; }
    // Banded parallel lot painting (on by default); how many scene paints used it.
    void setLotBandsEnabled(bool on) { m_lotBandsEnabled = on; }
    int lotBandPaintCount() const { return m_lotBandPaints; }
    const Corva::CanvasLabelSpriteCache* labelSpriteCache() const { return m_labelSprites.get(); }
    bool labelSpritesReusable() const { return m_labelSpritesReusable; }
    void invalidateLotSpatialCache();
    void invalidateBaseGeometryRenderCache();
    QList<int> queryBaseGeometryCandidateIndices(const QRectF& worldRect) const;
    QList<int> queryLotCandidateIndices(const QRectF& worldRect) const;
    bool lotBandsCandidate() const;
    bool lotBandsEligible(const QPainter& painter) const;
    QTimer* wheelSettleTimer() const { return m_wheelSettleTimer; }
    QTimer* tileRefreshTimer() const { return m_tileRefreshTimer; }

    // --- Entity rendering ---
    // Layer lists of the project (null when none); looked up by name on every painted entity.
    void setLayerDefinitions(const QList<Corva::LayerDef>* layers);
    void setSemanticLayerDefinitions(const QList<Corva::SemanticLayerState>* semantic);
    const Corva::LayerDef* layerDefinition(const QString& name) const;
    const Corva::SemanticLayerState* semanticLayerDefinition(const QString& host, const QString& semanticName) const;
    Corva::CadLinetype resolvedLayerLinetype(const QString& name) const;
    double resolvedLayerLinetypeScale(const QString& name) const;
    QPainterPath buildScreenPathFromVertices(const QList<Corva::Vertex>& vertices, bool closed) const;
    QPainterPath buildClosedScreenPathFromWorldPoints(const QList<QPointF>& world) const;
    QRectF curveScreenClip() const;
    static QPainterPath preciseArcScreenPath(const QPointF& centre, double rx, double ry, double startDeg,
                                             double endDeg, const QRectF& clip);
    void drawCadDashedVertexChain(QPainter& painter, const QList<Corva::Vertex>& vertices, bool closed,
                                  Corva::CadLinetype linetype, double linetypeScale, const QPen& pen,
                                  const Corva::CadInkColorFunction& color) const;
    static QJsonObject dxfColorConfigForTheme(CanvasTheme theme);
    const Corva::BaseGeometryRenderCacheEntry* baseGeometryRenderCacheEntry(int index) const;
    QList<int> queryBaseGeometrySegmentCandidateIndices(const QRectF& worldRect) const;
    const QList<Corva::BaseGeometrySegmentCacheEntry>& baseGeometrySegments() const { return m_baseRenderCache.segments(); }
    // What the base pass resolves for one geometry and how it paints it (GUI thread prepares).
    Corva::BaseEntityPaintContext baseEntityPaintContext(double dpr) const;
    Corva::PreparedBaseEntity prepareBaseEntity(int index, const Corva::BaseGeometryRenderCacheEntry* entry,
                                                Corva::BaseLayerMemo* memo) const;
    void paintPreparedBaseEntity(QPainter& painter, const Corva::PreparedBaseEntity& prepared,
                                 const QTransform& worldToDevice, bool allowHighlight, bool hideGrips) const;
    // How the last base pass painted (tests, diagnostics).
    const Corva::BasePassReport& lastBasePassReport() const { return m_lastBasePass; }
    void invalidatePolylineRenderCache() { m_polylineCache.markDirty(); }
    QList<int> queryPolylineCandidateIndices(const QRectF& worldRect) const;
    const Corva::PolylineRenderCacheEntry* polylineRenderCacheEntry(int index) const;
    void invalidateDxfTextRenderCache() { m_dxfTextLayer.invalidate(); }
    QList<int> queryDxfTextCandidateIndices(const QRectF& worldRect) const { return m_dxfTextLayer.query(worldRect); }
    const Corva::DxfTextRenderCacheEntry* dxfTextRenderCacheEntry(int index) const { return m_dxfTextLayer.entry(index); }
    void evictDxfTextPixmapsLRU(int budget) const { m_dxfTextLayer.evictPixmapsLRU(budget); }
    void invalidateDxfTextPixmapsForThemeChange() { m_dxfTextLayer.dropPixmapsForThemeChange(); }
    const Corva::DxfTextLayer& dxfTextLayer() const { return m_dxfTextLayer; }
    void invalidateProjectTextSpatialIndex() { m_projectTextLayer.invalidate(); }
    QRectF projectTextWorldBounds(int index) const { return m_projectTextLayer.worldBounds(index); }
    QRectF projectTextPaddedIndexBounds(int index) const;
    QList<int> queryProjectTextCandidateIndices(const QRectF& worldRect) const { return m_projectTextLayer.query(worldRect); }
    const Corva::ProjectTextPassReport& lastProjectTextPassReport() const { return m_lastProjectTextPass; }
    Corva::BaseGeometryCallout::Style baseGeometryCalloutStyle() const;
    Corva::LotCentralCallout::Plan baseGeometryCalloutPlan(int index) const;
    QRectF baseGeometryCalloutWorldBounds(int index) const;
    // The callout cache brought up to date (created on first use); how many plans its last update made.
    const Corva::CalloutSpatialIndex* preparedBaseGeometryCallouts() const;
    int lastCalloutPlanCount() const { return m_lastCalloutPlans; }
    // Dimensions whose bounds meet the rectangle, ascending (the flag allows the cached index).
    QList<int> dimensionCandidates(const QRectF& worldRect, bool useIndex) const;
    int lastDimensionPaintCount() const { return m_lastDimensionPaints; }
    // Live edits of base geometries (set by the input code while a grip, vertex, move or arc
    // edit is previewed): such geometries are painted from their preview, and the pass is serial.
    void setBaseGeometryLiveEdit(int index, const Corva::BaseLiveEdit& edit);
    void clearBaseGeometryLiveEdits();

signals:
    void selectionChanged();
    void manzanaLabelAnchorsChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Middle-button drag pans in whole device pixels (the full tool input lives elsewhere).
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void initializeGL() override;
    void paintGL() override;

private:
    void drawCanvasScene(QPainter& painter);
    void rebuildSceneCache();
    bool tryIncrementalSceneUpdate();
    Corva::IncrementalSceneContent incrementalContent();
    // Reads only the lot list, selection, settings and view: safe on paint-pool threads while
    // the GUI thread waits in drawLotsInBands.
    void drawLots(QPainter& painter) const;
    void drawLotsInBands(QPainter& painter);
    void drawBaseGeometries(QPainter& painter, BaseGeometryPass pass);
    void drawPolylines(QPainter& painter);
    void drawSurveyPoints(QPainter& painter);
    // Refreshes renderableData and frames the view when data arrived for the first time.
    void refreshRenderableData();
    void onWheelSettle();
    void onFontCatalogChanged();
    QSize deviceSizeFor(double dpr) const;
    // A hidden widget gets its resize event only when shown; the view follows the geometry at once.
    void syncViewSize();

    Corva::CanvasViewTransform m_view;
    Corva::SceneRepaintRequests m_requests;
    Corva::SceneCacheKey m_cacheKey;
    Corva::PanQuantizer m_panQuantizer;
    QPixmap m_sceneCache;
    QPixmap m_sceneSpare;
    bool m_panAdmissibilityKnown = false;
    bool m_panAdmissible = false;
    QSet<QString> m_panAdmittedBaseTypes;
    bool m_wheelZoomActive = false;
    bool m_panDragActive = false;
    QPointF m_panDragLast;
    bool m_stripRepaintActive = false;
    int m_rebuilds = 0;
    int m_incrementals = 0;
    CanvasTheme m_theme = Light;
    VisualCaptureLayerMode m_captureMode = VisualCaptureLayerMode::Normal;
    Corva::CanvasSwitches m_switches;
    Corva::CanvasRuntimeInfo m_runtime;
    // Rebuilt on the GUI thread only (drawLots, drawLotsInBands); band workers read it.
    mutable Corva::LotSpatialCache m_lotSpatial;
    mutable Corva::BaseGeometryRenderCache m_baseRenderCache;
    bool m_lotBandsEnabled = true;
    int m_lotBandPaints = 0;
    // Label sprites survive a rebuild only while scale, pan, centre, ratio, device size and the
    // font generation are those of the previous rebuild.
    struct LabelSpriteViewKey
    {
        double scale = 0.0;
        QPointF pan;
        QPointF center;
        double dpr = 0.0;
        QSize deviceSize;
        quint64 fontGeneration = 0;
        bool operator==(const LabelSpriteViewKey&) const = default;
    };
    std::unique_ptr<Corva::CanvasLabelSpriteCache> m_labelSprites;
    LabelSpriteViewKey m_labelSpriteViewKey;
    bool m_labelSpriteViewKeyValid = false;
    bool m_labelSpritesReusable = false;
    double m_softStrokeMinDpr = 1.75;

    const QList<Corva::Lot>* m_lots = nullptr;
    const QList<Corva::LineData>* m_baseGeometries = nullptr;
    const QList<Corva::PolylineData>* m_polylines = nullptr;
    const QList<Corva::TextData>* m_projectTexts = nullptr;
    const QList<Corva::DimensionData>* m_projectDimensions = nullptr;
    const QList<Corva::SurveyPoint>* m_surveyPoints = nullptr;
    const QList<Corva::SupportPointCallout>* m_supportPointCallouts = nullptr;
    const Corva::TerrainContourSet* m_terrainContours = nullptr;
    const QList<Corva::DxfBridge::DxfText>* m_dxfTexts = nullptr;
    const Corva::TerrainTinSurface* m_terrainTin = nullptr;
    std::unique_ptr<Corva::DimensionData> m_dimensionDefaultPrototype;
    Corva::CanvasSelectionState m_selection;
    bool m_renderableData = false;
    bool m_hasRoadCrossSections = false;
    std::uint64_t m_geometryRevision = 0;
    QList<QString> m_baseGeometryKeys;
    bool m_baseGeometryKeysValid = false;

    Corva::CanvasLotLabelSettings m_labels;
    Corva::CanvasSurveyPointSettings m_points;
    Corva::CanvasLotColors m_colors;
    Corva::CanvasDisplayToggles m_toggles;

    QTimer* m_inlineTextEditorSyncTimer = nullptr;
    QTimer* m_tileRefreshTimer = nullptr;
    QTimer* m_wheelSettleTimer = nullptr;
    QTimer* m_orthoDetailTimer = nullptr;
    QTimer* m_terrainDetailTimer = nullptr;
    QTimer* m_insertVertexHoverTimer = nullptr;
    QTimer* m_vertexGripHoverTimer = nullptr;
    QTimer* m_polylineGripHoverTimer = nullptr;
    QTimer* m_lotizacionGripHoverTimer = nullptr;

    // --- Entity rendering ---
    Corva::CanvasLayerLookup m_layerLookup;
    Corva::BasePassReport m_lastBasePass;
    mutable Corva::PolylineRenderCache m_polylineCache;
    Corva::DxfTextLayer m_dxfTextLayer;
    void drawDxfTexts(QPainter& painter) const;
    Corva::ProjectTextLayer m_projectTextLayer;
    Corva::ProjectTextPassReport m_lastProjectTextPass;
    void drawProjectTexts(QPainter& painter);
    Corva::BaseCalloutContext baseCalloutContext() const;
    void drawBaseGeometryCallouts(QPainter& painter, bool useCache);
    mutable std::unique_ptr<Corva::CanvasCalloutCache> m_calloutCache;
    mutable int m_lastCalloutPlans = 0;
    mutable Corva::DimensionCandidateIndex m_dimensionIndex;
    int m_lastDimensionPaints = 0;
    void drawProjectDimensions(QPainter& painter, bool useIndex);
    QHash<int, Corva::BaseLiveEdit> m_baseLiveEdits;
};
