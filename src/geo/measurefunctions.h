#pragma once

#include "core/vertex.h"

#include <QList>

#include <functional>

namespace Corva {

// Length of the side from the first vertex to the second, with the first vertex's bulge.
using SegmentLengthFn = std::function<double(const Vertex&, const Vertex&)>;
// Area of a closed ring of vertices.
using RingAreaFn = std::function<double(const QList<Vertex>&)>;

} // namespace Corva
