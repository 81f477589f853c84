#pragma once

#include "model/maps/terrain/terraincontourstyle.h"

#include <QRectF>
#include <QString>

namespace Corva {

// Stored record of one elevation raster (DSM/DTM) of the project (key "terrain_rasters").
// Member names are the keys of the project file.
struct TerrainRasterLayer
{
    QString id;
    QString name;
    QString source_path;
    bool is_visible = true;
    double opacity = 1.0;
    int draw_order = 0;
    ColormapPreset colormap_preset = ColormapPreset::Terrain;
    bool invert_colormap = false;
    bool hillshade_enabled = true;
    // 0 "elevation_continuous", 1 "elevation_classified", 2 "hillshade",
    // 3 "colored_hillshade", 4 "slope_continuous", 5 "slope_classified".
    int render_mode = 3;
    // 0 "degrees", 1 "percent".
    int slope_unit = 0;
    double classification_interval = 100.0;
    bool classification_origin_automatic = true;
    double classification_origin = 0.0;
    double hillshade_azimuth_deg = 315.0;
    double hillshade_altitude_deg = 45.0;
    double hillshade_z_factor = 1.0;
    double hillshade_intensity = 1.0;
    int raster_width = 0;
    int raster_height = 0;
    double min_x = 0.0;
    double min_y = 0.0;
    double max_x = 0.0;
    double max_y = 0.0;
    double z_min = 0.0;
    double z_max = 0.0;
    double cell_size_x = 0.0;
    double cell_size_y = 0.0;

    // The extent when both maxima exceed the minima, else an empty rectangle.
    QRectF bounds() const;
    // A copy with every value brought into the range the project file stores.
    TerrainRasterLayer sanitizedForStorage() const;
};

} // namespace Corva
