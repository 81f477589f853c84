#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QPointF>
#include <QTransform>

// The part of the hatch JSON form that the model itself needs: reading the hatch's
// local-to-target transform and points, and composing a further transform onto it. The hatch
// keeps its boundary and pattern lines in local coordinates with "transform"
// [m11, m12, m21, m22, dx, dy] (row-vector convention of QTransform; absent = identity). The
// CAD entity kit adds the boundary geometry, patterns and painting in the same namespace.
namespace Corva::DxfHatch {

// QTransform(m11, m12, m21, m22, dx, dy) when "transform" is an array of exactly six entries
// (entries that are not numbers read as 0); the identity otherwise.
QTransform matrix(const QJsonObject& hatch);
// The first two numbers of an array of at least two entries; (0, 0) otherwise.
QPointF point(const QJsonValue& value);
// The hatch with "transform" set to matrix(hatch) followed by `transform`; boundary and lines
// are untouched and the key is written even when the result is the identity.
QJsonObject transformed(QJsonObject hatch, const QTransform& transform);
// The six numbers of a transform as stored under "transform".
QJsonValue transformValue(const QTransform& transform);
// A solid fill of one boundary path object, without "transform".
QJsonObject solidHatch(const QJsonObject& path);

} // namespace Corva::DxfHatch
