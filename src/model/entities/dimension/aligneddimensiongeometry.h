#pragma once

#include "model/entities/dimension/dimensiondata.h"

#include <QPointF>

#include <optional>

namespace Corva {

// Where the dimension line of an aligned dimension lies: parallel to the measured segment,
// shifted by the effective offset along the segment's left normal.
struct AlignedDimensionGeometry
{
    QPointF dimLineStart;
    QPointF dimLineEnd;
    // The offset actually used (the stored one, or twice the text height, at least 1, when the
    // stored one is within 1e-9 of 0 or not finite).
    double effectiveOffset = 0.0;
    double length = 0.0;
};

// Empty when the measured segment is shorter than 1e-9 or its length is not finite: such a
// dimension draws nothing.
std::optional<AlignedDimensionGeometry> alignedDimensionGeometry(const DimensionData& dimension);

} // namespace Corva
