#pragma once

#include "model/entities/dxfleader.h"

#include <QJsonObject>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>

class QPainter;

// Drawing geometry of the leader JSON object: leader lines, filled arrowheads, the text
// outline, their bounds and vertices, and painting. Every function works in leader-local
// units and maps its result through the leader's transform last, so arrow size and text height
// scale with it. Shared by the canvas, hit tests, sheets and the DXF writers.
namespace Corva::DxfLeader {

// Every branch polyline of two or more points.
QPainterPath path(const QJsonObject& leader);
// The arrowhead triangles at the first point of each branch (winding fill); empty when
// "arrow" is false or "arrow_size" is not a positive finite number.
QPainterPath arrows(const QJsonObject& leader);
// The outline of the text placed at "text_pos" by its attachment, height, width factor and
// rotation (winding fill); empty for an empty text.
QPainterPath textPath(const QJsonObject& leader);
// United bounding rectangles of path, arrows and text path.
QRectF bounds(const QJsonObject& leader);
// vertices() (every branch point in model coordinates) is the record's own, in
// model/entities/dxfleader.h.
// Lines with `pen` ("line_weight" 0 takes `hairlineWidth`), arrowheads and text filled with
// the pen's colour ("text_color" for the text when it is a valid colour).
void paint(QPainter& painter, const QJsonObject& leader, const QPen& pen, double hairlineWidth);

} // namespace Corva::DxfLeader

namespace Corva {
// The arrowhead triangle at `tip` pointing away from `toward`, `size` long and size/3 wide at
// its base; empty when size or the tip-toward distance is not finite and above 1e-12.
QList<QPointF> dxfMultileaderArrowhead(const QPointF& tip, const QPointF& toward, double size);
} // namespace Corva
