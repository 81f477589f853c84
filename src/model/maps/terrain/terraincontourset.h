#pragma once

#include "model/maps/terrain/terraincontourline.h"

#include <QList>

namespace Corva {

// The project's contour lines (key "terrain_contours"); the three counts are stored together
// as "summary".
struct TerrainContourSet
{
    QList<TerrainContourLine> lines;
    int level_count = 0;
    int contour_count = 0;
    int point_count = 0;
    bool is_visible = true;
    bool major_visible = true;
    bool minor_visible = true;
};

} // namespace Corva
