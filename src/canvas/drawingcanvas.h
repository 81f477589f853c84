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
#include "canvas/maps/basemaplayerrenderer.h"
#include "canvas/maps/canvasmapstate.h"
#include "canvas/maps/orthomosaicdetailtiles.h"
#include "canvas/maps/rastertileserver.h"
#include "canvas/overlay/mapoverlays.h"
#include "canvas/terrain/terraincontourrendercache.h"
#include "canvas/terrain/terraintinedges.h"
#include "model/maps/terrain/terraincontourstyle.h"
#include "model/maps/externalmaplayer.h"
#include "dxf/dxfbridge.h"

#include <QBitArray>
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
struct TerrainRasterRenderData;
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
};
