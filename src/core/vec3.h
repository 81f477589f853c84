#pragma once

namespace Corva {

// A position in the project grid: east, north and elevation in metres.
struct Vec3
{
    double x = 0.0; // east
    double y = 0.0; // north
    double z = 0.0; // elevation

    friend bool operator==(const Vec3&, const Vec3&) = default;
};

} // namespace Corva
