#pragma once

#include <QString>

namespace Corva {

// What front normalisation did with one lot that got a front.
struct LotFrontNormalizationChange
{
    int lotIndex = -1;
    QString lotName;
    QString manzana;
    QString streetText;
    QString frontDirection; // "Norte", "Sur", "Este" or "Oeste"
    QString startVertexId;  // always "P1"
    QString endVertexId;    // where the front ends
    int frontSideCount = 0;
    bool changed = false;
    bool needsReview = false;
};

} // namespace Corva
