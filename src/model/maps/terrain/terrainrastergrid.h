#pragma once

#include <QList>

namespace Corva {

// In-memory elevation grid of a raster: row-major samples (NaN = no data) over a regular grid
// whose cell (0, 0) has its corner at (origin_x, origin_y). A default grid is empty.
struct TerrainRasterGrid
{
    QList<float> samples;
    int width = 0;
    int height = 0;
    double origin_x = 0.0;
    double origin_y = 0.0;
    double cell_size_x = 0.0;
    double cell_size_y = 0.0;

    bool isEmpty() const { return samples.isEmpty() || width <= 0 || height <= 0; }
};

} // namespace Corva
