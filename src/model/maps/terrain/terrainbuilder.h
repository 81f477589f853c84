#pragma once

#include "model/maps/terrain/terraincontourstyle.h"
#include "model/maps/terrain/terrainworkflowsettings.h"

namespace Corva {

// Defaults and range repair of the terrain workflow. The generation itself lives with the
// terrain tools; the project model needs only the values a new project starts with.
class TerrainBuilder
{
public:
    static TerrainWorkflowSettings defaultWorkflowSettings();
    static TerrainContourStyle defaultContourStyle();
    // A copy brought into the ranges generation can use; NaN counts as out of range.
    static TerrainWorkflowSettings sanitizedWorkflowSettings(const TerrainWorkflowSettings& in);
};

} // namespace Corva
