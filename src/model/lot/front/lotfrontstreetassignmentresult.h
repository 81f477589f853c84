#pragma once

#include "model/lot/front/lotfrontnormalizationissue.h"
#include "model/lot/front/lotfrontstreetassignmentchange.h"

#include <QList>

namespace Corva {

struct LotFrontStreetAssignmentResult
{
    int lotsAnalyzed = 0;
    int pathsAssigned = 0;
    int lotsUnchanged = 0;
    int lotsSkipped = 0;
    int pathsWithOtherText = 0;
    QList<LotFrontStreetAssignmentChange> changes;
    QList<LotFrontNormalizationIssue> issues;
};

} // namespace Corva
