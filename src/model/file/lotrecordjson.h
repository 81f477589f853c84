#pragma once

#include "model/lot/lot.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace Corva {

// The JSON record of one lot, as the project file, the lot and model clipboards, annotation
// profile snapshots and single-lot exports exchange it. The writer refreshes a stale metric
// cache of the lot (its only effect); the reader never fails: every key falls back to its
// default, and manual annotation data that does not decode is dropped with a warning.
QJsonObject lotRecordToJson(const Lot& lot);
Lot lotRecordFromJson(const QJsonObject& record);

// True when a value of the file's lot list is a lot at all: an object whose "vertices" array
// holds at least one vertex object. Anything else carries nothing a lot could be built from and
// is skipped by the readers (a whole lot costs far more memory than "{}" or "null" in a file).
bool lotRecordCarriesRing(const QJsonValue& record);

// The affectation role 0..3 of one JSON value: an integral number within 1..3, an integer text
// within 1..3, or one of the role names ("matriz_afectada", "area afectada", "área remanente",
// ...); anything else 0.
int affectationRoleFromJson(const QJsonValue& value);

// The affectation role of a lot record: the first role other than 0 from "rol_afectacion" (as
// a string), "affectation_role_name" (as a string), "affectation_role" (any type), and last
// "rol_afectacion" of any type.
int affectationRoleFromJson(const QJsonObject& lotRecord);

// "matriz_afectada", "area_afectada", "area_remanente" for 1..3; empty for anything else.
QString affectationRoleName(int role);

} // namespace Corva
