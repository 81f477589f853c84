#pragma once

#include "model/maps/orthomosaiclayer.h"
#include "model/maps/pointcloudlayer.h"
#include "model/maps/terrain/terrainrasterlayer.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// The background layers of the project file: image layers ("ortomosaicos_data", older
// "orthomosaics_data"), elevation rasters ("terrain_rasters") and point clouds
// ("point_cloud_layers"). Only paths, display settings and measured geometry are stored;
// `projectFilePath` is the base of the relative paths.
namespace Corva {

void writeOrthomosaicSection(const QList<OrthomosaicLayer>& layers, const QString& projectFilePath,
                             QJsonObject& root);
void readOrthomosaicSection(const QJsonObject& root, const QString& projectFilePath,
                            QList<OrthomosaicLayer>& layers);

QJsonObject terrainRasterToJson(const TerrainRasterLayer& layer);
void writeTerrainRasterSection(const QList<TerrainRasterLayer>& layers,
                               const QString& projectFilePath, QJsonObject& root);
// Ids are trimmed; an empty or repeated id becomes "dsm_" and a new UUID.
void readTerrainRasterSection(const QJsonObject& root, const QString& projectFilePath,
                              QList<TerrainRasterLayer>& layers);

QJsonObject pointCloudToJson(const PointCloudLayer& layer);
void writePointCloudSection(const QList<PointCloudLayer>& layers, const QString& projectFilePath,
                            QJsonObject& root);
void readPointCloudSection(const QJsonObject& root, const QString& projectFilePath,
                           QList<PointCloudLayer>& layers);

} // namespace Corva
