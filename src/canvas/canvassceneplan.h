#pragma once

// Decisions of the model canvas's cached scene image, kept apart from the widget so that they
// can be exercised without an OpenGL context:
// - the three repaint requests (full, overlays only, pan only) and how a frame resolves them
//   into keep / shift / rebuild;
// - when an incremental pan update is admissible and which strips it repaints;
// - how pan deltas are quantised to whole device pixels with a carried residual;
// - the fixed order of the scene passes.

#include <QList>
#include <QPointF>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

namespace Corva {

struct LineData;

// Repaint request flags. `update`/`repaint` of the canvas always mean a full rebuild.
class SceneRepaintRequests
{
public:
    void requestFull();
    void requestOverlay();
    void requestPanOnly();

    bool full() const { return m_full; }
    bool overlay() const { return m_overlay; }
    bool panOnly() const { return m_pan; }

    struct Taken
    {
        bool full = false;
        bool overlay = false;
        bool pan = false;
    };
    // Reads and clears the three flags (first step of every frame).
    Taken take();

private:
    bool m_full = true; // a new canvas rebuilds its first frame
    bool m_overlay = false;
    bool m_pan = false;
};

enum class SceneFrameAction { Keep, Incremental, Rebuild };

struct SceneCacheKey
{
    bool valid = false;
    QSize size{-1, -1};
    double dpr = 0.0;
    QPointF pan;
    double scale = 0.0;
    bool builtDuringWheelZoom = false;
};

// Pan equality of the scene cache: relative 1e-12, absolute 1e-12 next to zero.
bool scenePanCoordinateEqual(double a, double b);

struct SceneFrameInputs
{
    SceneRepaintRequests::Taken requests;
    SceneCacheKey cache;
    QSize widgetSize;
    double dpr = 1.0;
    QPointF pan;
    double scale = 1.0;
    bool wheelZoomActive = false;
    bool externalPaintReuseEnabled = true;
};

bool canReuseSceneCache(const SceneCacheKey& cache, const QSize& widgetSize, double dpr);
// Keep the image, try a shift after a pan (Rebuild when that fails), or rebuild.
SceneFrameAction decideSceneFrame(const SceneFrameInputs& in);

// Smallest k in 1..8 with r·k a whole number (1 when none): the pan step in px that is also a
// whole number of device pixels.
int wholeDevicePixelStep(double dpr);
// True when the ratio is a fraction with denominator at most 8.
bool dprHasSmallDenominator(double dpr);

// Pan deltas rounded to the device-pixel step, carrying the remainder to the next delta.
class PanQuantizer
{
public:
    QPointF quantize(const QPointF& delta, double dpr);
    QPointF residual() const { return m_residual; }
    void reset() { m_residual = QPointF(); }

private:
    QPointF m_residual;
};

// What an incremental update needs to know about the scene's content.
struct IncrementalSceneContent
{
    bool recordingAnnotationHits = false;
    bool matchPropertiesBlocks = false;
    int baseGeometryCount = 0;
    int lotCount = 0;
    // Any of: survey points, polylines, DXF texts, dimensions, support-point callouts,
    // orthomosaics, terrain rasters, point clouds, a TIN, contours, external map layers,
    // reference points, grid, basemap, live geometry preview, a visible urban-layout overlay,
    // a capture mode other than normal.
    bool blockingContent = false;
    bool baseGeometriesPanAdmissible = true;
};

// The shift of the cached image and the strips to repaint (px, inclusive-exclusive QRects).
struct IncrementalScenePlan
{
    bool possible = false;
    bool nothingToDo = false;
    int dx = 0;
    int dy = 0;
    QList<QRect> exposed;
};

IncrementalScenePlan planIncrementalSceneUpdate(const SceneCacheKey& cache, const QSize& widgetSize,
                                                double dpr, const QPointF& pan, double scale,
                                                bool fullRepaintPending, bool wheelZoomActive,
                                                const IncrementalSceneContent& content);

// Entity types that do not block an incremental pan: LWPOLYLINE, LINE, POLYLINE and, unless
// CORVANTIS_DISABLE_PAN_CURVES is set (read once per process), ARC, CIRCLE, ELLIPSE, SPLINE.
QSet<QString> defaultPanAdmittedBaseTypes();
QSet<QString> panAdmittedBaseTypes(bool curvesAllowed);
bool baseGeometriesPanAdmissible(const QList<LineData>* lines, const QSet<QString>& admitted);

// May the lots be painted in bands on the paint pool.
struct LotBandInputs
{
    bool enabled = true;
    int lotCount = 0;
    bool recordingAnnotationHits = false;
    bool matchPropertiesBlocks = false;
    bool labelSpritesReusable = false;
    double dpr = 1.0;
    int idealThreadCount = 1;
};
bool lotBandsCandidate(const LotBandInputs& in);

// The scene passes in their fixed order.
enum class ScenePass {
    SatelliteTiles,
    Orthomosaics,
    ExternalMapLayers,
    TerrainRasters,
    PointClouds,
    Grid,
    TerrainTin,
    TerrainContours,
    BaseGeometries,           // All or WithoutRoadCrossSections
    BaseGeometryCallouts,
    Lots,                     // in bands when eligible
    RoadCrossSectionGeometry, // BaseGeometries with RoadCrossSectionsOnly
    ManzanaLabels,
    DxfTexts,
    ProjectTexts,
    ProjectDimensions,
    SupportPointCallouts,
    Polylines,
    SurveyPoints,
    ReferencePoints,
};

enum class VisualCaptureLayerMode { Normal = 0, Orthomosaics = 1, ExternalMaps = 2, AllMapLayers = 3 };

struct ScenePassConditions
{
    VisualCaptureLayerMode captureMode = VisualCaptureLayerMode::Normal;
    bool basemapDrawable = false; // shown, a tile manager is set and the basemap is available
    bool gridShown = false;
    bool hasRoadCrossSections = false;
};
QList<ScenePass> scenePassOrder(const ScenePassConditions& c);
// The timing label of a pass for the "[PerfCanvas]" line.
QString scenePassPerfLabel(ScenePass pass);

} // namespace Corva
