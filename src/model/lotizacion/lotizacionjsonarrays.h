#pragma once

#include "core/vec3.h"

#include <QJsonArray>
#include <QList>

// The array forms shared by the JSON of every urban-layout record. Point lists are arrays of
// [east, north, elevation] arrays. The readers never fail: the session JSON comes from project
// files, so every element is checked and unusable ones are skipped or read as 0.
namespace Corva::LotizacionJson {

QJsonArray vec3ArrayToJson(const QList<Vec3>& points);
// Elements that are not arrays or hold fewer than two entries are skipped; a missing elevation
// reads as 0, a non-number entry as 0; a point with a non-finite value is skipped.
QList<Vec3> vec3ArrayFromJson(const QJsonArray& array);
QJsonArray doubleArrayToJson(const QList<double>& values);
// Every element as a number (0 for a non-number), in order; no other test.
QList<double> doubleArrayFromJson(const QJsonArray& array);
QJsonArray intArrayToJson(const QList<int>& values);
// Every element as an integer: -1 for anything that is not an integral 32-bit number.
QList<int> intArrayFromJson(const QJsonArray& array);
// Drops non-finite points and points within 1e-7 in plan of the last kept point.
QList<Vec3> cleanPointSequence(const QList<Vec3>& points);
// The valid edge indices 0 <= i < count, first occurrence of each, ascending.
QList<int> normalizedEdgeIndices(const QList<int>& indices, qsizetype count);

QJsonArray ringsToJson(const QList<QList<Vec3>>& rings);

// [east, north] of a plan position.
QJsonArray planPointToJson(const Vec3& p);

} // namespace Corva::LotizacionJson
