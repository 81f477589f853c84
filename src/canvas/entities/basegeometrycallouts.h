#pragma once

// Callouts of base geometries on the canvas: a framed block of rows (name or layer, area,
// perimeter) with an optional leader, planned by the CAD entity kit. The canvas keeps one
// cache per scene: its key (scene revision, font generation, layer table, geometry list, theme,
// style), one change signature per geometry so that only changed callouts are planned again, the
// callout index (R-trees of frame and full bounds) and a cost-bounded cache of prepared paints.
//
// Threads: GUI thread only.

#include "cad/kit/callout/basegeometrycalloutplan.h"
#include "cad/kit/callout/calloutpaint.h"
#include "canvas/canvasviewtransform.h"

#include <QByteArray>
#include <QCache>
#include <QColor>
#include <QList>

#include <functional>

class QPainter;

namespace Corva {

struct LineData;
struct LayerDef;

// What the plans read of the canvas besides the geometries.
struct BaseCalloutContext
{
    const QList<LineData>* lines = nullptr;
    bool darkTheme = false;
    BaseGeometryCallout::Style style;
    // Layer definition by name (null when none).
    std::function<const LayerDef*(const QString&)> layer;
};

// Colour of a geometry's callout: its true colour, its ACI colour, else its layer's (black on
// the light canvas, white on the dark one), near-black/near-white adapted to the theme.
QColor baseGeometryCalloutColor(const LineData& line, const LayerDef* layer, bool darkTheme);
// The plan of geometry i; empty when not shown, hidden or on a hidden layer.
LotCentralCallout::Plan baseGeometryCalloutPlan(const BaseCalloutContext& ctx, int index);
// Frame bounds united with the leader's; empty without rows or a four-point frame.
QRectF baseGeometryCalloutWorldBounds(const LotCentralCallout::Plan& plan);
// Change signature of one geometry's callout inputs.
QByteArray baseGeometryCalloutSignature(const BaseCalloutContext& ctx, int index);

struct CanvasCalloutCacheKey
{
    quint64 sceneRevision = 0;
    quint64 fontGeneration = 0;
    const void* layerTable = nullptr;
    qsizetype layerCount = -1;
    const void* lines = nullptr;
    qsizetype lineCount = -1;
    int theme = -1;
    bool operator==(const CanvasCalloutCacheKey&) const = default;
};

class CanvasCalloutCache
{
public:
    CanvasCalloutCache() { prepared.setMaxCost(32768); }
    // Brings the index up to date for the key and style; returns how many plans were made.
    int update(const BaseCalloutContext& ctx, const CanvasCalloutCacheKey& key);
    // Paints the callouts meeting the query rectangle from the cached plans and prepared paints.
    void paint(QPainter& painter, const CanvasViewTransform& view, const QRectF& query);

    CanvasCalloutCacheKey key;
    BaseGeometryCallout::Style style;
    bool built = false;
    CalloutSpatialIndex index;
    QList<QByteArray> signatures;
    QCache<int, PreparedCalloutPaint> prepared;
};

// The callout's world-to-screen transform relative to the frame's first point, so that large
// world coordinates keep their precision.
QTransform calloutWorldToScreen(const CanvasViewTransform& view, const QPointF& origin);

} // namespace Corva
