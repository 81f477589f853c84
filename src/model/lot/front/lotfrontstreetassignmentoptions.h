#pragma once

#include "model/lot/front/lotfrontnormalizationoptions.h"

namespace Corva {

// The analysis tuning followed by what the street assignment does with paths.
struct LotFrontStreetAssignmentOptions : LotFrontNormalizationOptions
{
    bool overwriteExisting = false; // overwrite paths that already hold another text
    bool dryRun = false;            // count and report only
    int distanceDecimals = 2;       // rounding of each side length; negative: unrounded
};

} // namespace Corva
