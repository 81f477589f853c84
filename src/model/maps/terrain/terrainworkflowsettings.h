#pragma once

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QString>

namespace Corva {

// Area limiting contour generation: 0 none, 1 "rectangle", 2 "freehand".
enum class TerrainContourAreaType : int {
    None = 0,
    Rectangle = 1,
    Freehand = 2,
};

// Parameters of TIN, raster interpolation and contour generation (key
// "terrain_workflow_settings"; the first eight members grouped under "contour_params"). The
// record holds whatever it is given; the terrain builder sanitises before use.
struct TerrainWorkflowSettings
{
    double interval = 1.0;
    double index_interval = 5.0;
    int smooth_iterations = 1;
    int min_points = 10;
    double min_length = 15.0;
    // "gaussian", "median" or "combined".
    QString filter_method = QStringLiteral("gaussian");
    double filter_strength = 2.0;
    int max_labels_per_contour = 2;
    double tin_raster_cell_size = 0.0;
    double interpolation_cell_size = 1.0;
    int interpolation_power = 2;
    double tin_max_edge_length = 0.0;
    // 0 "unknown", 1 "tin", 2 "raster".
    int contour_source_type = 0;
    QString contour_source_raster_id;
    TerrainContourAreaType contour_area_type = TerrainContourAreaType::None;
    QPolygonF contour_area;
    QList<QPointF> contour_label_guide;
};

} // namespace Corva
