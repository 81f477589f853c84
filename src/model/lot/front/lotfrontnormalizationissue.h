#pragma once

#include <QString>

namespace Corva {

// A problem found with one lot while normalising fronts or assigning streets.
struct LotFrontNormalizationIssue
{
    int lotIndex = -1;
    QString lotName;
    QString manzana; // block token
    QString message;
};

} // namespace Corva
