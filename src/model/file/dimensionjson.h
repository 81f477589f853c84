#pragma once

#include "model/entities/dimension/dimensiondata.h"
#include "model/entities/dimension/dimensionstyledata.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

// The "cotas_styles", "cotas_default_style_id" and "cotas_data" entries of the project file.
namespace Corva {

class Project;

QJsonObject dimensionStyleToJson(const DimensionStyleData& style);
// A style with the defaults of a new style where keys are missing; nothing is bounded here
// (the project repairs its style list after reading).
DimensionStyleData dimensionStyleFromJson(const QJsonObject& object);

QJsonObject dimensionToJson(const DimensionData& dimension);
// A dimension with its read repairs applied (heights and offsets bounded, text-only implies
// every suppression, canonical layer).
DimensionData dimensionFromJson(const QJsonObject& object);

// Writes the three keys; the style list written is a repaired copy (the project is unchanged),
// and "cotas_data" only when the project has dimensions.
void writeDimensionSections(const Project& project, QJsonObject& root);
// Replaces the style list, repairs it, and appends the dimensions of `root`.
void readDimensionSections(const QJsonObject& root, Project& project);

} // namespace Corva
