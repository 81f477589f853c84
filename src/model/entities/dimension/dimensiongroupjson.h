#pragma once

#include "model/entities/dimension/dimensionlinesarrows.h"
#include "model/entities/dimension/dimensiontextunits.h"

#include <QJsonObject>

// JSON form of the two setting groups that dimensions and dimension styles carry among their
// own keys.
namespace Corva {

// Adds the group's keys to `object`; with `onlyChanged` only values that differ from a
// default-constructed group.
void writeDimensionLinesArrowsJson(QJsonObject& object, const DimensionLinesArrows& value,
                                   bool onlyChanged);
void writeDimensionTextUnitsJson(QJsonObject& object, const DimensionTextUnits& value,
                                 bool onlyChanged);

// A copy of `defaults` in which every key of the group present in `object` (with a usable
// value) replaces its field. "arrow" sets both arrows; without "arrow_size" the older
// "tick_size" gives the arrow size. Arrows are read by catalogue token (any case) or number.
DimensionLinesArrows readDimensionLinesArrowsJson(const QJsonObject& object,
                                                  const DimensionLinesArrows& defaults);
DimensionTextUnits readDimensionTextUnitsJson(const QJsonObject& object,
                                              const DimensionTextUnits& defaults);

} // namespace Corva
