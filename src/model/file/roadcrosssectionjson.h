#pragma once

#include "model/entities/roadcrosssectionrecord.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

// The "secciones_viales_data" section of the project file (older files:
// "road_cross_sections").
namespace Corva {

// The code of the n-th cut counted from 0: A-A ... Z-Z, then A1-A1, B1-B1 ... (the letter of
// n mod 26 followed by n / 26). A negative n counts as 0.
QString roadCrossSectionCodeForIndex(int n);

QJsonObject roadCrossSectionToJson(const RoadCrossSectionRecord& record);
QJsonArray roadCrossSectionListToJson(const QList<RoadCrossSectionRecord>& records);

// Reads one record; `existing` is the number of records already in the project's list (it
// numbers a record that has no code).
RoadCrossSectionRecord roadCrossSectionFromJson(const QJsonObject& object, qsizetype existing);
// Appends the records of the document `root` ("secciones_viales_data", else
// "road_cross_sections"); non-object elements are skipped.
void readRoadCrossSections(const QJsonObject& root, QList<RoadCrossSectionRecord>& records);

} // namespace Corva
