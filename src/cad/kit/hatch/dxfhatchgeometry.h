#pragma once

#include "model/entities/dxfhatch.h"

#include <QJsonObject>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QTransform>

// Boundary geometry of the hatch JSON object: edges from bulges, the painter path of an edge
// and of the whole boundary, edges mapped through affine transforms, and the hatch built from
// a paper polyline. Paths and lines are in the hatch's local frame (y up, angles
// counter-clockwise); "transform" maps them to the target frame.
namespace Corva::DxfHatch {

// The linear part of `t` is a similarity (possibly mirrored).
bool isConformal(const QTransform& t);
// Signed sweep in degrees of an arc running from `start` to `end`: (0, 360] counter-clockwise,
// [-360, 0) clockwise; equal angles give a full turn.
double arcSweep(double start, double end, bool ccw);

// The straight or circular edge from p0 to p1 with the given bulge.
QJsonObject bulgeEdge(const QPointF& p0, const QPointF& p1, double bulge);
// The edge in local coordinates.
QPainterPath edgePath(const QJsonObject& edge);
// Every boundary loop, odd-even filled; mapped by matrix(hatch) when `mapped`.
QPainterPath boundaryUncached(const QJsonObject& hatch, bool mapped);
// The edge mapped by `t`, as an exact line, circular or elliptical arc.
QJsonObject affineEdge(const QJsonObject& edge, const QTransform& t);
// A solid hatch whose single loop is the paper polyline ("vertices" [[x, y], ...] and
// "bulges"), stored y-up with the transform scale(1, -1). `size` does not affect the result.
QJsonObject fromPolyline(const QJsonObject& polyline, const QSizeF& size);

} // namespace Corva::DxfHatch
