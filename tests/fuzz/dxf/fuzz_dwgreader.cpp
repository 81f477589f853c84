// The whole DWG reader over an arbitrary file held in memory: version dispatch, sections,
// decompression, classes, object map, object walk, plan-view finish and conversion.
#include "dxf/dwg/dwgconvert.h"
#include "dxf/dwg/dwgreader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    Corva::DwgReadOptions options;
    Corva::DwgReadLimits limits;
    limits.maxExpandedEntities = 20000;
    Corva::DwgCollectedEntities entities;
    Corva::DwgEntityCounts counts;
    QString error;
    if (Corva::collectDwgEntitiesFromBytes(std::move(bytes), options, entities, counts, &error, limits)) {
        Corva::DwgBaseGeometrySwitches sw;
        Corva::convertCollectedToBaseGeometry(entities, sw);
    }
    return 0;
}
