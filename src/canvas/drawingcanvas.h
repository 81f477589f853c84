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
#include "canvas/hit/overlappickmenu.h"
#include "canvas/hit/overlapselection.h"
#include "canvas/hit/polylinepickindex.h"
#include "canvas/input/canvastoolmode.h"
#include "canvas/input/boxselection.h"
#include "canvas/input/drawingtoolpoints.h"
#include "canvas/input/editpreviews.h"
#include "canvas/input/keychain.h"
#include "canvas/input/movereleasechains.h"
#include "canvas/input/presschain.h"
#include "canvas/input/transformpresses.h"
#include "canvas/input/selectionmarks.h"
#include "canvas/input/selectionpicks.h"
#include "cad/snap/snapspatialindex.h"
#include "cad/snap/snaptarget.h"
#include "canvas/base/basegeometryrendercache.h"
#include "canvas/lots/lotfocuscache.h"
#include "canvas/lots/lotliveedits.h"
#include "canvas/lots/lotspatialcache.h"
#include "canvas/maps/basemaplayerrenderer.h"
#include "canvas/maps/canvasmapstate.h"
#include "canvas/maps/orthomosaicdetailtiles.h"
#include "canvas/maps/rastertileserver.h"
#include "canvas/overlay/mapoverlays.h"
#include "canvas/terrain/terraincontourrendercache.h"
#include "canvas/terrain/terraintinedges.h"
#include "model/maps/terrain/terraincontourstyle.h"
#include "model/maps/externalmaplayer.h"
#include "canvas/lots/sharedvertexlabels.h"
#include "canvas/points/supportpointgeometry.h"
#include "canvas/points/surveypointpass.h"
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
#include "model/format/formatconfig.h"
#include "model/lot/lotlabelfonts.h"

#include <QHash>
#include <QJsonObject>
#include <QBitArray>
#include <QList>
#include <QOpenGLWidget>
#include <QPixmap>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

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
struct TerrainRasterRenderData;
struct LayerDef;
struct PointCloudRenderData;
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

    // --- Map settings and live markers ---
    enum class SelectionGestureMode { Rectangle = 0, Lasso = 1 };
    void setAiAnalysisArea(const QRectF& area);
    void clearAiAnalysisArea();
    QRectF aiAnalysisArea() const { return m_aiAnalysisArea; }
    void setTerrainContourArea(const QPolygonF& area);
    void clearTerrainContourArea();
    QPolygonF terrainContourArea() const { return m_terrainContourArea; }
    void setGnssLiveMarker(const QPointF& position, double accuracy, bool rtkFixed);
    void clearGnssLiveMarker();
    void setGnssLiveTrailEnabled(bool on);
    void clearGnssLiveTrail();
    const Corva::GnssLiveMarker& gnssLiveMarker() const { return m_gnss; }
    // Recentres the view on the position when it left the inner 60 % of the widget.
    bool gnssFollowRecenter(const QPointF& position);
    void setShowSatelliteMap(bool on);
    bool showSatelliteMap() const { return m_showSatelliteMap; }
    void setSatelliteProvider(const QString& provider);
    QString satelliteProvider() const { return m_satelliteProvider; }
    void setProjectCoordinateSystem(const Corva::CoordSystemParams& params);
    void setGeoReference(const Corva::GeographicReference& reference);
    const Corva::CoordSystemParams& projectCoordinateSystem() const { return m_projectCrs; }
    bool projectCrsValid() const { return m_projectCrsValid; }
    bool shouldApplyEmptyPeruBasemapHomeView() const;
    bool applyEmptyPeruBasemapHomeView();
    void setCad3DModeEnabled(bool on);
    bool cad3DModeEnabled() const { return m_cad3DModeEnabled; }
    void setSelectionGestureMode(SelectionGestureMode mode);
    SelectionGestureMode selectionGestureMode() const { return m_selectionGestureMode; }
    // Basemap and external map layers: the tile subsystem behind a narrow interface (not owned).
    void setBasemapLayerRenderer(Corva::BasemapLayerRenderer* renderer);
    Corva::BasemapLayerRenderer* basemapLayerRenderer() const { return m_basemapRenderer; }
    void setSatelliteOpacity(double opacity);
    double satelliteOpacity() const { return m_satelliteOpacity; }
    void setExternalMapLayers(const QList<Corva::ExternalMapLayer>* layers);
    // Local or private map-service hosts the user allowed (lower case).
    void setApprovedMapServiceHosts(const QSet<QString>& hosts);
    // Why layers of the list are not used (their address), in Spanish; refreshed by the setter.
    QStringList refusedMapServiceMessages() const { return m_refusedMapServiceMessages; }
    // Map highlights and live overlays, painted over the scene image in every frame.
    void setPeruAdminAreaHighlight(const QList<QPolygonF>& polygons, const QString& caption);
    void clearPeruAdminAreaHighlight();
    const Corva::MapHighlight& peruAdminAreaHighlight() const { return m_peruHighlight; }
    void setExternalMapSelectionHighlight(const QList<QPolygonF>& polygons, const QColor& color, const QString& caption);
    void clearExternalMapSelectionHighlight();
    void drawMapHighlightOverlays(QPainter& painter);
    void drawMapLiveOverlays(QPainter& painter);

    // --- Orthomosaics ---
    // The raster helper's tile server behind a narrow interface (not owned).
    void setRasterTileServer(Corva::RasterTileServer* server);
    void setOrthomosaics(const QList<Corva::OrthomosaicRenderData>* layers);
    const Corva::OrthomosaicDetailTiles& orthomosaicDetailTiles() const { return m_orthoDetail; }
    // Raster paths of the project that were not handed to the helper, in Spanish.
    QStringList refusedRasterPathMessages() const { return m_refusedRasterPaths; }
    void requestOrthomosaicDetailTiles();
    void onOrthomosaicTileReady(const QString& layerId, quint64 requestId, const QImage& image, const QPolygonF& quad);
    void onRasterDetailFailed(const QString& layerId, quint64 requestId, const QString& message);
    void invalidateRasterDetailRequests(bool terrain, bool dropTiles);

    // --- Terrain rasters ---
    void setTerrainRasters(const QList<Corva::TerrainRasterRenderData>* rasters);

    // --- Terrain contours ---
    void setTerrainContourStyle(const Corva::TerrainContourStyle& style);
    void invalidateTerrainContourRenderCache();
    QList<int> queryTerrainContourCandidateIndices(const QRectF& worldRect) const;
    const Corva::TerrainContourRenderCache& terrainContourRenderCache() const { return m_contourCache; }
    void drawTerrainContourAreaOverlay(QPainter& painter);

    // --- Point clouds ---
    void setPointClouds(const QList<Corva::PointCloudRenderData>* clouds);
    // Every zoom step: full-quality clouds come back 160 ms after the last one.
    void schedulePointCloudHighQualityRefresh();
    bool pointCloudRefreshPending() const { return m_pointCloudRefreshPending; }

    // --- TIN and grid ---
    Corva::TinEdgeHit findClosestTinEdge(const QPointF& world) const;
    int findClosestTinVertex(const QPointF& world, double* distance = nullptr) const;
    void setShowGrid(bool on);
    bool showGrid() const { return m_showGrid; }
    // World spacing of the drawn minor grid lines, or 0 when no grid shows at this zoom.
    double currentGridWorldSpacing() const;

    // --- Soft scene stroke ---
    // Soft-stroke frames: switched on, not during a wheel zoom, at a ratio of at least 1.75.
    bool softStrokeFrameWanted() const;
    // --- Lot rendering ---
    using LotSpatialCacheEntry = Corva::LotSpatialCacheEntry;
    using SharedVertexLabelCacheEntry = Corva::SharedVertexLabelCacheEntry;
    void rebuildLotSpatialCacheIfNeeded() const;
    const LotSpatialCacheEntry* lotSpatialCacheEntry(int index) const;
    void invalidateLotFocusCache();
    void rebuildLotFocusCacheIfNeeded() const;
    double lotFocusStrengthAtPoint(const QPointF& world) const;
    double lotFocusStrengthForSegment(const QPointF& a, const QPointF& b) const;
    bool lotFocusCanAffectBounds(const QRectF& worldRect) const;
    QColor lotFocusAdjustedColor(const QColor& c, double strength) const;
    void invalidateSharedVertexLabelCache();
    void rebuildSharedVertexLabelCacheIfNeeded() const;
    const Corva::SharedVertexLabelNumbering& sharedVertexLabelNumbering() const { return m_sharedVertexLabels.numbering(); }
    // Each positive shared number once, at the vertex where it first occurs (for export).
    QList<std::pair<QPointF, int>> sharedVertexNumbering() const;
    // Builds on the GUI thread everything the lot pass would build lazily, so that band workers
    // only read.
    void prepareLotsForParallelPaint() const;
    // Lots containing the world point, topmost first; hitTestLot takes the first.
    QList<int> hitTestLotCandidates(const QPointF& worldPoint) const;
    int hitTestLot(const QPointF& worldPoint) const;
    // A selected lot containing the point or within 6 px of its outline; the largest index wins.
    int hitTestSelectedLot(const QPointF& worldPoint) const;
    double lotLabelReachWorld() const;
    QRectF centralCalloutWorldBounds(const Corva::Lot& lot, int index) const;
    double reportedLotArea(const Corva::Lot& lot) const;
    void setLotLabelFonts(const Corva::LotLabelFonts& fonts);
    // Lot warning markers (lot index to message): a diamond with an exclamation mark on the lot.
    void setLotWarningMarkers(const QHash<int, QString>& markers);
    const QHash<int, QString>& lotWarningMarkers() const { return m_lotWarningMarkers; }
    void drawLotWarningMarkers(QPainter& painter) const;
    int hitTestLotWarningMarker(const QPointF& screenPos) const;
    // Block labels: the anchors where each block label went (world), kept until lots change.
    void drawManzanaLabels(QPainter& painter);
    void ensureManzanaLabelAnchors();
    const QHash<QString, QPointF>& manzanaLabelAnchors() const { return m_manzanaLabelAnchors; }
    bool manzanaLabelsShown() const { return m_manzanaLabelsShown; }
    // The annotation style dialog's sample canvas.
    void copyLotAnnotationColorsFrom(const DrawingCanvas& other);
    void applyLotLabelSampleStyle();
    bool lotLabelSampleMode() const { return m_lotLabelSampleMode; }
    QRectF paintLotsPreview(QPainter& painter, const QSize& size, const QRectF& worldRect);
    // Live edits (insert, move, drag, vertex and segment previews) the lot pass shows; the
    // canvas input sets them while a tool previews and clears them when it ends.
    void setLotLiveEdits(const Corva::LotLiveEdits& edits);
    const Corva::LotLiveEdits& lotLiveEdits() const { return m_lotLiveEdits; }

    // --- Survey points and support-point callouts ---
    using SurveyPointGroupCache = Corva::SurveyPointGroupCache;
    const QList<SurveyPointGroupCache>& surveyPointGroups() const { return m_surveyGroups; }
    void resolveSurveyPointLabelPlacement(QList<SurveyPointGroupCache>& groups, bool remember);
    void clearSurveyPointLabelPlacementMemo();
    QList<QRectF> surveyPointLabelWorldRects(double pixelScale) const;
    // The nearest visible survey point within the tolerance (world units), else −1.
    int hitTestSurveyPoint(const QPointF& world, double tolerance) const;
    // The first point of the group whose label is under the cursor, else −1.
    int hitTestSurveyPointLabel(const QPointF& screenPos, QPointF* labelCentre = nullptr, QPointF* anchor = nullptr) const;
    void drawSupportPointCallouts(QPainter& painter);
    QRectF supportPointCalloutWorldBounds(int index) const;
    int hitTestSupportPointCallout(const QPointF& world) const;
    int hitTestSupportPointGrip(const QPointF& world, int* index = nullptr) const;
    // The elevation of the nearest survey point or vertex within the radius; `fallbackZ` (the
    // callout's own elevation) when nothing lies there.
    double supportPointElevationAt(const QPointF& world, double radius, double fallbackZ) const;
    // A survey label drag (started and moved by the canvas input): the dragged point's label is
    // drawn at the drag position by the overlay instead of by the scene pass.
    void setSurveyLabelDrag(bool active, int pointIndex, const QPointF& world);
    // The hovered callout and grip kind (1 point, 2 box) and a running grip drag (the canvas
    // input sets them); the callout pass draws the hover frame, the active grip and the dragged
    // callout.
    void setSupportPointCalloutHover(int index, int gripKind);
    void setSupportPointGripDrag(bool active, int index, int gripKind, const QPointF& world);
    void drawSurveyLabelDragOverlay(QPainter& painter) const;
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
    // --- Canvas input: tools, hit tests, selection ---
    using ToolMode = Corva::CanvasToolMode;
    using OverlapSelectionCandidate = Corva::OverlapSelectionCandidate;
    // Which layer a name resolves to for picking (null = no definition: pickable). Until the
    // canvas's own layer lookup is connected every entity counts as pickable.
    using LayerLookup = std::function<const Corva::LayerDef*(const QString&)>;
    void setInputLayerLookup(LayerLookup lookup) { m_inputLayerLookup = std::move(lookup); }
    bool isLayerPickable(const QString& layer) const;

    ToolMode toolMode() const { return m_toolMode; }
    ToolMode lastRepeatableToolMode() const { return m_lastRepeatableTool; }
    void setToolMode(ToolMode mode);
    void cancelCurrentTool() { setToolMode(ToolMode::Select); }
    // Held by the move and copy tools while their preview follows the cursor.
    void setMoveEntitiesPreviewActive(bool on) { m_moveEntitiesPreviewActive = on; }
    // First step prompt of a circle construction method (the command line's circle state).
    void setCirclePromptProvider(std::function<QString(int)> provider) { m_circlePromptProvider = std::move(provider); }

    double selectionToleranceWorld() const;
    QList<int> hitTestBaseGeometryCandidates(const QPointF& world, double tolerance,
                                             QHash<int, double>* distances = nullptr) const;
    QList<int> hitTestPolylineCandidates(const QPointF& world, double tolerance,
                                         QHash<int, double>* distances = nullptr) const;
    int selectedBaseGeometryAt(const QPointF& world, double tolerance) const;
    int selectedPolylineAt(const QPointF& world, double tolerance) const;
    QList<OverlapSelectionCandidate> hitTestOverlapSelectionCandidates(const QPointF& world, double tolerance,
                                                                       bool annotations, bool nearestOnly,
                                                                       bool surveyPoints) const;
    void setSelectionCyclingEnabled(bool on) { m_selectionCycling = on; }
    // The pick menu over overlapping entities; true when two or more were offered.
    bool showOverlapSelectionMenu(const QPointF& world, const QPoint& globalPos);
    // Replaces the modal menu (tests); a null chooser restores it.
    void setOverlapPickChooser(Corva::OverlapPickChooser chooser) { m_overlapPickChooser = std::move(chooser); }
    // The entity highlighted from the open pick menu (type −1... index −1: none).
    const OverlapSelectionCandidate& pickMenuHover() const { return m_pickMenuHover; }
    QTimer* vertexGripHoverTimer() const { return m_vertexGripHoverTimer; }
    // Relative ortho: new segments go straight on or at right angles to the previous one.
    void setRelativeOrthoEnabled(bool on);
    bool relativeOrthoEnabled() const { return m_relativeOrtho; }
    bool relativeOrthoHasReference() const;
    void noteRelativeOrthoLineCreated(const QPointF& start, const QPointF& end);
    QList<QPointF> relativeOrthoTrace() const;
    // What the input overlay shows now (hover, grips of the active outline and its live edit,
    // the selection box, the snap marker), in screen coordinates; paintGL draws it on top.
    Corva::InputOverlay inputOverlay() const;
    // Test seam: the overlay alone over a transparent image of the widget's size.
    QImage renderInputOverlay() const;
    // The colour of a layer (the fallback when it has no valid one), kept visible on the theme.
    QColor resolvedLayerColor(const QString& layer, const QColor& fallback) const;
    QTimer* insertVertexHoverTimer() const { return m_insertVertexHoverTimer; }
    bool selectionCyclingEnabled() const { return m_selectionCycling; }

    void setSelectedPolylineIndices(const QList<int>& indices);
    void setSelectedBaseGeometryIndices(const QList<int>& indices);
    void setSelectedProjectTextIndices(const QList<int>& indices);
    void setSelectedDimensionIndices(const QList<int>& indices);
    int selectedEntityVisualCount() const { return m_selection.visualCount(); }
    bool isBulkSelectionVisualMode() const { return m_selection.isBulkVisualMode(); }
    void clearAllSelection() { m_selection.clearAll(); }
    void clearSelection();
    void applyPointSelection(const OverlapSelectionCandidate& pick);

    // Snapping: the switches, the winning target under a cursor and the index behind it.
    using SnapResult = Corva::SnapCandidate;
    const Corva::SnapSwitches& snapSwitches() const { return m_snapSwitches; }
    void setSnapEnabled(bool on);
    void setSnapToGrid(bool on);
    void setSnapToVertices(bool on);
    void setSnapToSegments(bool on);
    void setSnapToMidpoints(bool on);
    void setSnapToIntersections(bool on);
    void setSnapToPerpendicular(bool on);
    void setSnapToExtension(bool on);
    SnapResult getSnapTarget(const QPointF& world, bool objectSnap = true,
                             const std::optional<QPointF>& from = std::nullopt);
    const SnapResult& currentSnapResult() const { return m_snapResult; }
    void markSnapIndexDirty() { m_snapIndexDirty = true; }
    void rebuildSnapIndexIfNeeded();
    // What the cursor hovers in the selection tool (type −1: nothing).
    const OverlapSelectionCandidate& hoverCandidate() const { return m_hover; }
    // Runs one cursor move as the move handler does (snap, then hover): tests and benchmarks.
    void handleCursorMove(const QPointF& screen, Qt::KeyboardModifiers modifiers,
                          Qt::MouseButtons buttons = Qt::NoButton);
    // Live edits of base geometries (set by the input code while a grip, vertex, move or arc
    // edit is previewed): such geometries are painted from their preview, and the pass is serial.
    void setBaseGeometryLiveEdit(int index, const Corva::BaseLiveEdit& edit);
    void clearBaseGeometryLiveEdits();

signals:
    void selectionChanged();
    void manzanaLabelAnchorsChanged();
    void surveyPointLabelSlotsAssigned(const QList<std::pair<QString, int>>& slots);
    void surveyPointLabelGroupSlotsAssigned(const QList<std::pair<QString, int>>& slots);

    // --- Canvas input ---
    void toolModeChanged(DrawingCanvas::ToolMode mode);
    void cadToolMessageRequested(const QString& text);
    void moveEntitiesCanceled();
    void matchPropertiesSessionFinished();
    void lotSelectionChanged(const QList<int>& lots, int activeLot);
    void lotClicked(int index);
    void baseGeometryClicked(int index);
    void polylineClicked(int index);
    void projectTextClicked(int index);
    void dimensionClicked(int index);
    void surveyPointClicked(int index);
    void supportPointCalloutClicked(int index);
    void commandKeyPressed(const QString& text);
    void canvasContextMenuRequested(const QPoint& globalPos, int lot, const QPointF& world);
    void rasterToolMessageRequested(const QString& text, int milliseconds);
    void polylineCreated(const QList<Corva::Vec3>& points);
    void polygonCreated(const QList<Corva::Vec3>& points);
    void circleCreated(const Corva::Vec3& centre, double radius, bool byDiameter);
    void arcCreated(const QList<Corva::Vec3>& points);
    void ellipseCreated(const Corva::Vec3& centre, double a, double b, double rotationDeg);
    void pointCreated(const Corva::Vec3& point);
    void tempPointCreated(const Corva::Vec3& point);
    void splineCreated(const QList<Corva::Vec3>& points);
    void normalizeStartTraceCompleted(const QList<Corva::Vec3>& points);
    void numberingTraceCompleted(const QList<Corva::Vec3>& points);
    void assignTraceCompleted(const QList<Corva::Vec3>& points);
    void moveEntitiesRequested(double dx, double dy);
    void copyEntitiesRequested(double dx, double dy);
    void rotateEntitiesRequested(double baseX, double baseY, double degrees);
    void scaleEntitiesRequested(double baseX, double baseY, double factor);
    void offsetDistanceAccepted(double distance);
    void nudgeSelectionRequested(double dx, double dy, bool autoRepeat);
    void cursorPositionChanged(const QPointF& world);
    void lotDoubleClicked(int lot);
    // The pointer rested on a vertex grip (900 ms) or a side-midpoint grip (320 ms) of the
    // active outline: the receiver shows the grip's hover menu at the global position.
    void vertexGripHoverMenuRequested(int vertex, const QPoint& globalPos);
    void insertVertexHoverMenuRequested(int segment, const QPoint& globalPos);
    void liveGeometryPreviewChanged();
    void vertexMoved(int lot, int vertex, const Corva::Vec3& position);
    void baseGeometryVertexMoved(int geometry, int vertex, const Corva::Vec3& position);
    void segmentMoved(int lot, int segment, const Corva::Vec3& start, const Corva::Vec3& end);
    void baseGeometrySegmentMoved(int geometry, int segment, const Corva::Vec3& start, const Corva::Vec3& end);
    void polylineVertexMoved(int polyline, int vertex, const Corva::Vec3& position);
    void polylineSegmentMoved(int polyline, int segment, double dx, double dy);
    void boxSelectionCompleted(const QList<int>& lots, const QList<int>& surveyPoints, const QList<int>& polylines,
                               const QList<int>& baseGeometries, const QList<int>& projectTexts,
                               const QList<int>& dimensions, const QList<int>& supportPointCallouts);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Press, move and release run the input chains (drawingcanvas_input.cpp).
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

    // --- Map settings and live markers ---
    QRectF m_aiAnalysisArea;
    QPolygonF m_terrainContourArea;
    Corva::GnssLiveMarker m_gnss;
    bool m_showSatelliteMap = false;
    QString m_satelliteProvider = QStringLiteral("bing_aerial");
    Corva::CoordSystemParams m_projectCrs;
    bool m_projectCrsValid = false;
    bool m_cad3DModeEnabled = false;
    SelectionGestureMode m_selectionGestureMode = SelectionGestureMode::Rectangle;
    Corva::BasemapLayerRenderer* m_basemapRenderer = nullptr;
    QMetaObject::Connection m_tileLoadedConnection;
    double m_satelliteOpacity = 0.7;
    const QList<Corva::ExternalMapLayer>* m_externalMapLayers = nullptr;
    QSet<QString> m_approvedMapServiceHosts;
    QStringList m_refusedMapServiceMessages;
    bool basemapDrawable() const;
    void drawSatelliteTiles(QPainter& painter);
    void drawExternalMapLayers(QPainter& painter);
    Corva::MapHighlight m_peruHighlight;
    Corva::MapHighlight m_externalSelection;

    // --- Orthomosaics ---
    Corva::RasterTileServer* m_rasterTileServer = nullptr;
    QList<QMetaObject::Connection> m_rasterTileServerConnections;
    const QList<Corva::OrthomosaicRenderData>* m_orthomosaics = nullptr;
    Corva::OrthomosaicDetailTiles m_orthoDetail;
    QStringList m_refusedRasterPaths;
    void drawOrthomosaics(QPainter& painter);
    void scheduleOrthomosaicDetail();

    // --- Terrain rasters ---
    const QList<Corva::TerrainRasterRenderData>* m_terrainRasters = nullptr;
    void drawTerrainRasters(QPainter& painter);

    // --- Terrain contours ---
    // Filled lazily by const readers on the GUI thread only.
    mutable Corva::TerrainContourRenderCache m_contourCache;
    Corva::TerrainContourStyle m_contourStyle;
    void drawTerrainContours(QPainter& painter);
    void drawTerrainContourLabels(QPainter& painter, const QList<int>& lines, const QRectF& visible);

    // --- Point clouds ---
    const QList<Corva::PointCloudRenderData>* m_pointClouds = nullptr;
    qint64 m_pointCloudZoomStampMs = 0;
    bool m_pointCloudRefreshPending = false;
    QTimer* m_pointCloudRefreshTimer = nullptr;
    void finishPointCloudHighQualityRefresh();
    void drawPointClouds(QPainter& painter);

    // --- TIN and grid ---
    QList<std::uint64_t> m_tinEdges;
    struct TinEdgeKey
    {
        const void* triangles = nullptr;
        const void* vertices = nullptr;
        qsizetype triangleCount = 0;
        qsizetype vertexCount = 0;
        bool operator==(const TinEdgeKey&) const = default;
    } m_tinEdgeKey;
    QBitArray m_tinEdgePixelMask;
    bool m_showGrid = false;
    void rebuildTinEdgeRenderCacheIfNeeded();
    void drawTerrainTin(QPainter& painter);
    void drawGrid(QPainter& painter);

    // --- Soft scene stroke ---
    // Paints the scene into the image with the thread's raster clip naming it, inside a
    // soft-stroke frame when asked, and frees the stroke buffers afterwards.
    void paintSceneOnImage(QImage& image, bool softStroke);
    // --- Lot rendering ---
    mutable Corva::LotFocusCache m_lotFocus;
    mutable Corva::SharedVertexLabelCache m_sharedVertexLabels;
    QHash<QString, QPointF> m_manzanaLabelAnchors;
    mutable Corva::FormatConfig m_lotPassFormat;
    Corva::LotLabelFonts m_lotLabelFonts;
    QHash<int, QString> m_lotWarningMarkers;
    bool m_manzanaLabelsShown = true;
    bool m_lotLabelSampleMode = false;
    Corva::LotLiveEdits m_lotLiveEdits;

    // --- Survey points and support-point callouts ---
    QList<Corva::SurveyPointGroupCache> m_surveyGroups;
    bool m_surveyGroupsDirty = true;
    QByteArray m_surveyLabelSignature;
    QHash<QString, int> m_surveyLabelSlotMemo;
    QHash<QString, int> m_surveyGroupSlotMemo;
    Corva::SupportPointCalloutInteraction m_supportPointInteraction;
    // Survey points (visible), then every vertex of base geometries, polylines and lots.
    QList<Corva::Vec3> elevationCandidates() const;
    bool m_surveyLabelDragActive = false;
    int m_surveyLabelDragIndex = -1;
    QPointF m_surveyLabelDragWorld;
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
    // --- Canvas input ---
    void inputPress(QMouseEvent* event);
    void inputMove(QMouseEvent* event);
    void inputRelease(QMouseEvent* event);
    void selectionPress(const QPointF& world, Qt::KeyboardModifiers modifiers);
    void applySnapSwitch(bool Corva::SnapSwitches::*field, bool on, int kind);
    Corva::PressState pressState() const;
    Corva::GestureState gestureState(Qt::MouseButtons buttons) const;
    void hoverPass(const QPointF& world);
    void moveToolStep(const QPointF& world);
    void scheduleGripHoverMenus(const QPointF& world, const QPoint& globalPos);
    void cancelGripHoverMenus();
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Tools whose typed values take Tab and the editing keys before focus moves or shortcuts fire.
    bool typedInputOwnsEditingKeys() const;
    Corva::KeyState keyState() const;
    QPointF resolveToolPoint(const QPointF& world, Qt::KeyboardModifiers modifiers, bool hasPrevious,
                             const QPointF& previous);
    void drawingToolPress(const QPointF& world, Qt::KeyboardModifiers modifiers);
    void transformToolPress(const QPointF& world, Qt::KeyboardModifiers modifiers);
    void emitCreations(const QList<Corva::ToolCreation>& creations);
    bool placeTypedPoint();
    void addBoxSelectionMatchesToSets(const QRectF& rect, Corva::BoxSelectionMode mode);
    void finishSelectionGesture(const QPointF& releaseScreen);
    // The outline whose grips the selection tool offers: the active lot's ring, else the active
    // base geometry's chain (not for circles, arcs and hatches), else the active polyline's
    // points; empty when none. `kind`: 0 lot, 1 base geometry, 2 polyline.
    QList<Corva::Vertex> activeEditableVertices(bool* closed, int* kind) const;
    bool gripPress(const QPointF& world);
    void updateEditPreview(const QPointF& world, Qt::KeyboardModifiers modifiers);
    void finishEditPreview(bool commit);
    void announceSelection(const QList<Corva::SelectionAnnouncement>& announcements);
    // Replaces one kind's selected set (indices outside [0, count) dropped), repaints, announces.
    void replaceSelectedSet(QSet<int>& set, const QList<int>& indices, int count);
    ToolMode m_toolMode = ToolMode::Select;
    ToolMode m_lastRepeatableTool = ToolMode::Select;
    bool m_moveEntitiesPreviewActive = false;
    bool m_selectionCycling = true;
    LayerLookup m_inputLayerLookup;
    std::function<QString(int)> m_circlePromptProvider;
    mutable Corva::PolylinePickIndex m_polylinePickIndex;
    Corva::OverlapPickChooser m_overlapPickChooser;
    OverlapSelectionCandidate m_pickMenuHover{OverlapSelectionCandidate::BaseGeometry, -1, 0.0};
    Corva::SnapSwitches m_snapSwitches;
    SnapResult m_snapResult;
    std::unique_ptr<Corva::SnapSpatialIndex> m_snapIndex;
    bool m_snapIndexDirty = true;
    OverlapSelectionCandidate m_hover{OverlapSelectionCandidate::BaseGeometry, -1, 0.0};
    // The pending click of the selection tool: press point, first candidate (type −1 none).
    bool m_pendingClick = false;
    QPointF m_pendingClickScreen;
    QPointF m_boxStartWorld;
    QPointF m_boxEndWorld;
    Corva::DrawingToolPoints m_toolPoints;
    Corva::VertexMovePreview m_vertexPreview;
    Corva::SegmentMovePreview m_segmentPreview;
    int m_editPreviewKind = 0;
    bool m_gripPressArmed = false;
    QPointF m_gripPressScreen;
    // Pending grip hover menus: the grip, and where the pointer came to rest.
    bool m_relativeOrtho = false;
    QList<QPointF> m_relativeOrthoLine;
    int m_hoverMenuVertex = -1;
    int m_hoverMenuSegment = -1;
    QPoint m_hoverMenuAnchor;
    bool m_hoverMenuTimersConnected = false;
    Corva::TransformToolState m_transform;
    // Typed coordinates: the active field, its buffer and the committed x (field 0) and y (1).
    int m_cadField = -1;
    QString m_cadBuffer;
    std::optional<double> m_cadValues[2];
    // Offset tool: stage 0 types the distance, 1 picks the side.
    int m_offsetStage = 0;
    QString m_offsetText;
    double m_offsetDistance = 0.0;
    OverlapSelectionCandidate m_pendingClickPick{OverlapSelectionCandidate::BaseGeometry, -1, 0.0};
    QHash<int, Corva::BaseLiveEdit> m_baseLiveEdits;
};
