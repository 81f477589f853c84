#pragma once

#include "model/lot/annotation/lotannotationeditstate.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointF>

#include <initializer_list>
#include <optional>

namespace Corva {

// The JSON form of manual annotation placements. Readers are strict: a key outside the
// lists, a missing key or a value of the wrong type refuses the whole value.

QJsonArray editPointJson(const QPointF& p);
// An array of exactly two finite numbers.
std::optional<QPointF> editReadPoint(const QJsonValue& value);
// Every required key present and every key of the object required or optional.
bool editKeysExactly(const QJsonObject& object, std::initializer_list<const char*> required,
                     std::initializer_list<const char*> optional = {});
QJsonObject editPlacementJson(const AnnotationManualPlacement& placement);
// Reads the fields and their types only; validity and containment are the state's business.
std::optional<AnnotationManualPlacement> editPlacementFromJson(const QJsonValue& value,
                                                               int highestKind,
                                                               bool hiddenAccepted);

} // namespace Corva
