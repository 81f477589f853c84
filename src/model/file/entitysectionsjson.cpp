#include "model/file/entitysectionsjson.h"

#include "model/file/dimensionjson.h"
#include "model/file/polylinetextjson.h"
#include "model/file/rasterlayersjson.h"
#include "model/file/terrainsectionsjson.h"
#include "model/project/project.h"

namespace Corva {

void writeEntitySectionsAfterCallouts(QJsonObject& root, const Project& p,
                                      const QString& projectFilePath)
{
    writeSurveyCsvSchemas(p.puntos_csv_schema, p.puntos_csv_schemas_by_layer, root);
    root.insert(QStringLiteral("polylines_data"), polylineListToJson(p.polylines_data));
    if (!p.lotizacion_dinamica.isEmpty())
        root.insert(QStringLiteral("lotizacion_dinamica"), p.lotizacion_dinamica.toJson());
    if (!p.textos_cad_data.isEmpty())
        root.insert(QStringLiteral("textos_cad_data"), cadTextListToJson(p.textos_cad_data));
    writeDimensionSections(p, root);
    writeOrthomosaicSection(p.ortomosaicos_data, projectFilePath, root);
    writeTerrainRasterSection(p.terrain_rasters, projectFilePath, root);
    writePointCloudSection(p.point_cloud_layers, projectFilePath, root);
    writeTerrainTinSection(p.terrain_tin_surface, root);
    writeTerrainContourSection(p.terrain_contours, root);
    writeTerrainWorkflowSection(p.terrain_workflow_settings, root);
    writeTerrainContourStyleSection(p.terrain_contour_style, root);
}

void readEntitySectionsAfterCallouts(const QJsonObject& root, Project& p,
                                     const QString& projectFilePath)
{
    readSurveyCsvSchemas(root, p.puntos_csv_schema, p.puntos_csv_schemas_by_layer);
    readPolylineList(root.value(QLatin1String("polylines_data")), p.polylines_data);
    if (root.contains(QLatin1String("lotizacion_dinamica")))
        p.lotizacion_dinamica = LotizacionSession::fromJson(
            root.value(QLatin1String("lotizacion_dinamica")).toObject());
    readCadTextList(root.value(QLatin1String("textos_cad_data")), p.textos_cad_data);
    readDimensionSections(root, p);
    readOrthomosaicSection(root, projectFilePath, p.ortomosaicos_data);
    readTerrainRasterSection(root, projectFilePath, p.terrain_rasters);
    readPointCloudSection(root, projectFilePath, p.point_cloud_layers);
    readTerrainTinSection(root, p.terrain_tin_surface);
    readTerrainContourSection(root, p.terrain_contours);
    readTerrainWorkflowSection(root, p.terrain_workflow_settings);
    readTerrainContourStyleSection(root, p.terrain_contour_style);
}

} // namespace Corva
