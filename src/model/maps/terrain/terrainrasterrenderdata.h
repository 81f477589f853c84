#pragma once

#include "model/maps/terrain/terrainrastergrid.h"
#include "model/maps/terrain/terrainrasterlayer.h"

#include <QImage>
#include <QPolygonF>
#include <QRectF>
#include <QString>

namespace Corva {

// What the canvas draws of an elevation raster: the stored record plus the data loaded from
// its file (never stored). Images and samples are implicitly shared between copies.
struct TerrainRasterRenderData : TerrainRasterLayer
{
    TerrainRasterGrid grid;
    QImage image;
    // Corners of the image in the project grid.
    QPolygonF footprint;
    QRectF extent;
    QString load_error;

    bool isLoaded() const;
};

} // namespace Corva
