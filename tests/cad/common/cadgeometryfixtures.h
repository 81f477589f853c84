#pragma once

// Small geometry fixtures shared by the CAD tests and benchmarks.

#include "core/vertex.h"

namespace CadFixtures {

// A plan vertex with the bulge of the side to the next one.
inline Corva::Vertex vertex(double x, double y, double bulge = 0.0)
{
    Corva::Vertex v;
    v.pos = Corva::Vec3{x, y, 0.0};
    v.bulge = bulge;
    return v;
}

} // namespace CadFixtures
