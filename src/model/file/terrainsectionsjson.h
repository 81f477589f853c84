#pragma once

#include "model/maps/terrain/terraincontourset.h"
#include "model/maps/terrain/terraincontourstyle.h"
#include "model/maps/terrain/terraintinsurface.h"
#include "model/maps/terrain/terrainworkflowsettings.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointF>

// The terrain entries of the project file, stored whole: "terrain_tin_surface",
// "terrain_contours", "terrain_workflow_settings" and "terrain_contour_style".
namespace Corva {

// Each writer inserts its key into `root` (the TIN only with vertices and triangles, the
// contours only with lines; the settings and the style always).
void writeTerrainTinSection(const TerrainTinSurface& tin, QJsonObject& root);
void writeTerrainContourSection(const TerrainContourSet& contours, QJsonObject& root);
void writeTerrainWorkflowSection(const TerrainWorkflowSettings& settings, QJsonObject& root);
void writeTerrainContourStyleSection(const TerrainContourStyle& style, QJsonObject& root);

// Each reader changes its record only when its key is present; missing values keep what the
// record holds (the new-project values after a clear).
void readTerrainTinSection(const QJsonObject& root, TerrainTinSurface& tin);
void readTerrainContourSection(const QJsonObject& root, TerrainContourSet& contours);
void readTerrainWorkflowSection(const QJsonObject& root, TerrainWorkflowSettings& settings);
void readTerrainContourStyleSection(const QJsonObject& root, TerrainContourStyle& style);

} // namespace Corva
