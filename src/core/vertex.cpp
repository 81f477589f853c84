#include "core/vertex.h"

#include "core/sidegeometry.h"

namespace Corva {

double Vertex::segmentLengthTo(const Vertex& next) const
{
    return planarSideLength(pos, bulge, next.pos);
}

} // namespace Corva
