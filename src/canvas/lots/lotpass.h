#pragma once

// The lot painting pass as a plain function of a snapshot of the canvas state: which lots are
// visited (the spatial index with the label reach, plus lots whose central callout reaches into
// view), their draw order, and per lot fill, selection glow, outline, vertex markers and
// labels, grips, side distance and bearing labels, angle labels, the central label stack or
// callout and the centroid.
//
// Threads: reads only what the inputs point to; the caches must be built beforehand. The band
// painter runs it on several threads at once, each on its own painter.

#include "canvas/lots/lotfocuscache.h"
#include "canvas/lots/lotspatialcache.h"
#include "canvas/lots/sharedvertexlabels.h"
#include "model/format/formatconfig.h"
#include "model/lot/lotlabelfonts.h"
#include "model/lot/segmentlengthfunction.h"

#include <QList>
#include <QRectF>
#include <QSet>

#include <functional>

class QPainter;

namespace Corva {

class Lot;
class CanvasViewTransform;
struct LotLiveEdits;
struct CanvasLotLabelSettings;
struct CanvasLotColors;
struct CanvasDisplayToggles;

struct LotPassInputs
{
    const QList<Lot>* lots = nullptr;
    const LotSpatialCache* spatial = nullptr;
    const LotFocusCache* focus = nullptr;            // null: no focus shading
    const SharedVertexLabelNumbering* shared = nullptr; // null: shared vertices not shown
    const CanvasViewTransform* view = nullptr;
    const CanvasLotLabelSettings* labels = nullptr;
    const CanvasLotColors* colors = nullptr;
    const CanvasDisplayToggles* toggles = nullptr;
    LotLabelFonts fonts;
    FormatConfig format;
    int theme = 1; // 0 dark
    double dpr = 1.0;
    bool wheelZoomActive = false;
    bool sampleMode = false; // the style dialog's preview: no grips, no glow
    int activeIndex = -1;
    const QSet<int>* selected = nullptr;
    int selectedVisualCount = 0;
    const LotLiveEdits* edits = nullptr; // null: no live edit
    double labelReachWorld = 0.0;
    QRectF viewportPx;
    SegmentLengthFunction sideLength;             // empty: planar lengths
    std::function<double(const Lot&)> reportedArea; // empty: the lot's planar area
};

void paintLotPass(QPainter& painter, const LotPassInputs& in);

// The resolved per-lot label values (the lot's overrides, else the canvas settings).
struct LotLabelValues
{
    bool showVertices = true;
    double circleRadius = 0.4;
    bool circleFill = false;
    QColor circleFillColor;
    double vertexLabelDistance = 0.8;
    double vertexTextHeight = 0.7;
    double distanceTextHeight = 0.7;
    double distanceLabelDistance = 0.3;
    double bearingTextHeight = 0.6;
    double bearingLabelDistance = 0.3;
    bool useDirectrices = false;
    double directricesThreshold = 2.2;
    double directrixLength = 2.0;
    bool showAngles = false;
    bool angleLeader = false;
    double ownerTextHeight = 0.9;
    double nameTextHeight = 0.9;
    double areaPerimeterTextHeight = 0.9;
    bool showOwner = false;
    bool showName = true;
    bool showArea = true;
    bool showPerimeter = true;
    bool centralOutside = false;
    double rotationDeg = 0.0;
    int calloutStyle = 0;
    double calloutGapFactor = 3.0;
    double calloutArrowFactor = 0.7;
    double centroidTextHeight = 0.9;
};
LotLabelValues resolveLotLabelValues(const Lot& lot, const CanvasLotLabelSettings& settings);

// The central labels of a lot in stack order (a street lot: its name only).
struct LotCentralLabel
{
    QString text;
    double height = 0.0; // world cap height
    int kind = 0;        // 2 owner, 3 name, 4 area, 5 perimeter
    int lines = 1;
};
QList<LotCentralLabel> lotCentralLabels(const Lot& lot, int index, const LotLabelValues& values,
                                        const CanvasLotLabelSettings& settings, const FormatConfig& format,
                                        const SegmentLengthFunction& sideLength,
                                        const std::function<double(const Lot&)>& reportedArea);

// World bounds of a lot's central callout (empty when its labels are not outside or it shows
// nothing).
QRectF lotCentralCalloutWorldBounds(const Lot& lot, int index, const CanvasLotLabelSettings& settings,
                                    const FormatConfig& format, const SegmentLengthFunction& sideLength,
                                    const std::function<double(const Lot&)>& reportedArea);

} // namespace Corva
