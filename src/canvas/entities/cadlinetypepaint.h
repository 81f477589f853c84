#pragma once

// CAD linetypes on the canvas, in three forms:
//  - a Qt dash pattern on the pen (applyCadGeometryLinetypeToPen), where a whole path is stroked
//    by the painter;
//  - along a whole screen path with CAD alignment (cadPaintLinetypePath): an open path starts and
//    ends on a dash, a closed one repeats the pattern a whole number of times;
//  - side by side along a vertex chain or polyline (drawCadDashedVertexChain,
//    drawCadDashedPolylineOnCanvas): every side gets its own centred layout, so every vertex
//    falls on a dash.
// Screen paths of bulge chains are built here from exact Bézier arcs, clipped 256 px outside the
// widget so that huge arcs at deep zoom stay cheap. Runs on the GUI thread and on paint-pool
// threads (the dash layout cache is per thread).

#include "canvas/canvasviewtransform.h"
#include "core/vertex.h"
#include "model/entities/cadlinetype.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>

#include <functional>

class QPainter;

namespace Corva {

// Ink colour at a world point (lot focus shading); may be empty.
using CadInkColorFunction = std::function<QColor(const QPointF& world)>;

// (−256, −256, width + 512, height + 512).
QRectF curveScreenClip(const QSizeF& widgetSize);

// Screen path of a bulge chain (arcs exact, straight sides as lines).
QPainterPath buildScreenPathFromVertices(const QList<Vertex>& vertices, bool closed,
                                         const CanvasViewTransform& view);
// Closed screen path through world points; empty for no points.
QPainterPath buildClosedScreenPathFromWorldPoints(const QList<QPointF>& world, const CanvasViewTransform& view);
// Arc of an ellipse around a screen centre, angles in degrees (the end raised by whole turns until
// it exceeds the start); empty on non-finite input or a non-positive radius.
QPainterPath preciseArcScreenPath(const QPointF& centre, double rx, double ry, double startDeg,
                                  double endDeg, const QRectF& clip);

// Side-by-side CAD dashes along a bulge chain, on screen through the view.
void drawCadDashedVertexChain(QPainter& painter, const QList<Vertex>& vertices, bool closed,
                              CadLinetype linetype, double linetypeScale, const QPen& pen,
                              const CadInkColorFunction& color, const CanvasViewTransform& view);

// Whole-path CAD dashes along a screen path.
void cadPaintLinetypePath(QPainter& painter, const QPainterPath& screenPath, CadLinetype linetype,
                          double linetypeScale, double viewScale, const QPen& pen, bool closed, bool arc);

// Side-by-side CAD dashes along a screen polyline.
void drawCadDashedPolylineOnCanvas(QPainter& painter, const QList<QPointF>& screenPoints, bool closed,
                                   CadLinetype linetype, double linetypeScale, double viewScale, const QPen& pen);

// The linetype as a Qt custom dash pattern (in pen widths, every dash and gap at least one pixel).
void applyCadGeometryLinetypeToPen(QPen& pen, CadLinetype linetype, double linetypeScale, double viewScale);

} // namespace Corva
