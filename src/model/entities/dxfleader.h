#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPointF>
#include <QTransform>

// The part of the leader JSON form that the model itself needs: reading its local-to-model
// transform and keeping its branch points in step with the record's edited vertices. The
// leader keeps its points in local coordinates with "transform" [m11, m12, m21, m22, dx, dy]
// to the model (absent = identity).
namespace Corva::DxfLeader {

// "transform" with exactly six elements (non-numbers read as 0), else the identity.
QTransform matrix(const QJsonObject& leader);
// (element 0, element 1) of an array of at least two elements, else (0, 0).
QPointF point(const QJsonValue& value);
// Every point of every branch, in order, mapped through the leader's transform (model
// coordinates); empty when it has none.
QList<QPointF> vertices(const QJsonObject& leader);
// The leader with its branch points replaced by `points` (model coordinates) mapped into
// local coordinates. Unchanged for an empty leader, a singular transform, or several branches
// whose total point count differs from the given count.
QJsonObject withVertices(QJsonObject leader, const QList<QPointF>& points);
// A multileader through `points` (arrow tip first) with arrowheads of `size`, text height
// 2.5 x size at the last point, empty text in "Arial"; empty for fewer than two points.
QJsonObject fromPoints(const QList<QPointF>& points, double size);
// The leader with "transform" replaced by its current matrix followed by `transform`; an
// empty leader is returned unchanged.
QJsonObject transformed(const QJsonObject& leader, const QTransform& transform);

} // namespace Corva::DxfLeader
