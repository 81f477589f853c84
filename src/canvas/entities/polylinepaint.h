#pragma once

// The polyline pass: project polylines (street axes and projections, interior and exterior
// offsets, free polylines) painted straight on the scene painter on the GUI thread, each with
// its fill, stroke, linetype and selection halo, in index order. The geometry of a polyline whose
// grip is being dragged is previewed by the pure functions below.

#include "canvas/canvasviewtransform.h"
#include "core/vec3.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>

class QPainter;

namespace Corva {

struct PolylineData;
class CanvasLayerLookup;
class PolylineRenderCache;

// Grip drag of a polyline as the input code records it.
struct PolylineGripDrag
{
    bool active = false;
    int vertexIndex = -1;
    int segmentIndex = -1;
    bool bulgeMode = false;
    QPointF start;
    QPointF current;
};

QList<Vec3> polylineGripPreviewPoints(const PolylineData& polyline, const PolylineGripDrag& drag);
double polylineGripPreviewBulge(const PolylineData& polyline, const PolylineGripDrag& drag);
QList<double> polylineGripPreviewBulges(const PolylineData& polyline, const PolylineGripDrag& drag);

struct PolylinePaintContext
{
    const QList<PolylineData>* polylines = nullptr;
    const CanvasLayerLookup* layers = nullptr;
    const PolylineRenderCache* cache = nullptr;
    CanvasViewTransform view;
    bool darkTheme = false;
    bool lineweightDisplay = true;
    bool zoomHairlineMode = false;
    bool zoomHairlineActive = false;
    double dpr = 1.0;
    int activeIndex = -1;
    QSet<int> selected;
    PolylineGripDrag grip; // applies to the active polyline
    double labelMargin = 0.5; // world units the labels may reach beyond the points
};

// Ink colour of a polyline: its own colour, else its role's default replaced by a valid layer
// colour; a selected polyline is darkened when light (HSL lightness ≥ 145), else lightened.
QColor polylineInkColor(const PolylineData& polyline, const QColor& layerColor, bool selected);
// Pen width in logical pixels.
double polylinePenWidth(const PolylineData& polyline, double layerStrokeWidth, const PolylinePaintContext& ctx,
                        bool selected);

// Paints the candidates (ascending indices).
void paintPolylines(QPainter& painter, const PolylinePaintContext& ctx, const QList<int>& candidates);
// Candidate query margin in world units.
double polylineQueryMargin(double scale, double labelMargin);

} // namespace Corva
