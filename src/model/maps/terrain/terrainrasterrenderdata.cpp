#include "model/maps/terrain/terrainrasterrenderdata.h"

namespace Corva {

bool TerrainRasterRenderData::isLoaded() const
{
    return !grid.samples.isEmpty() && grid.width > 0 && grid.height > 0 && !image.isNull() &&
           footprint.size() == 4 && extent.width() > 0.0 && extent.height() > 0.0;
}

} // namespace Corva
