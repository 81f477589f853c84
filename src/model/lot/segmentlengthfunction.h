#pragma once

#include "core/vertex.h"

#include <functional>

namespace Corva {

// Length of the side from the first vertex to the second (ring order, the first vertex's
// bulge). Operations that report lengths take one; an empty function means "use the measure
// state in force, else the plane".
using SegmentLengthFunction = std::function<double(const Vertex&, const Vertex&)>;

} // namespace Corva
