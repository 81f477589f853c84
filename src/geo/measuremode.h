#pragma once

namespace Corva {

// How a project reports lengths and areas: in the grid, or on the ellipsoid.
enum class MeasureMode : int {
    Planar = 0,
    Geodesic = 1,
};

} // namespace Corva
