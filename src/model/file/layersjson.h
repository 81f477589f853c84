#pragma once

#include <QJsonObject>

// The "capas" (physical layers) and "capas_semanticas" (semantic sub-layers) entries of the
// project file.
namespace Corva {

class Project;

// Writes "capas" and "capas_semanticas", each only when its table is not empty.
void writeLayerSections(const Project& project, QJsonObject& root);

// Reads both tables into a project whose tables the load has emptied. Elements naming the
// same layer (ignoring case) merge into the first one; the contour layers "CURVAS_INDICE" and
// "CURVAS_NORMALES" also set the contour visibility, colour and width. The caller then
// rebuilds both registries.
void readLayerSections(const QJsonObject& root, Project& project);

} // namespace Corva
