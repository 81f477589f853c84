#pragma once

#include "model/lot/front/lotfrontnormalizationchange.h"
#include "model/lot/front/lotfrontnormalizationissue.h"

#include <QList>

namespace Corva {

struct LotFrontNormalizationResult
{
    int lotsAnalyzed = 0;
    int lotsNormalized = 0;
    int lotsUnchanged = 0;
    int lotsSkipped = 0;
    int reviewWarnings = 0;
    QList<LotFrontNormalizationChange> changes;
    QList<LotFrontNormalizationIssue> issues;
};

} // namespace Corva
