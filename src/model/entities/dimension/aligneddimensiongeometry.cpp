#include "model/entities/dimension/aligneddimensiongeometry.h"

#include <algorithm>
#include <cmath>

namespace Corva {

std::optional<AlignedDimensionGeometry> alignedDimensionGeometry(const DimensionData& d)
{
    const double dx = d.end.x - d.start.x;
    const double dy = d.end.y - d.start.y;
    const double length = std::hypot(dx, dy);
    if (!std::isfinite(length) || length < 1e-9)
        return std::nullopt;
    double offset = d.offset;
    if (!std::isfinite(offset) || std::abs(offset) <= 1e-9) {
        const double h = std::isfinite(d.text_height) ? d.text_height : 0.0;
        offset = std::max(2.0 * h, 1.0);
    }
    const double nx = -dy / length;
    const double ny = dx / length;
    AlignedDimensionGeometry g;
    g.dimLineStart = QPointF(d.start.x + nx * offset, d.start.y + ny * offset);
    g.dimLineEnd = QPointF(d.end.x + nx * offset, d.end.y + ny * offset);
    g.effectiveOffset = offset;
    g.length = length;
    return g;
}

} // namespace Corva
