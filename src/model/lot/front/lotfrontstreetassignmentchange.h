#pragma once

#include <QString>

namespace Corva {

// What the street assignment did (or would do) with one examined lot.
struct LotFrontStreetAssignmentChange
{
    int lotIndex = 0;
    QString lotName;
    QString manzana;
    QString streetText; // empty when no street was found
    QString startVertexId;
    QString endVertexId;
    int frontSideCount = 0;
    bool changed = false;
    bool hadOtherText = false; // the front already held another text
    QString otherText;
};

} // namespace Corva
