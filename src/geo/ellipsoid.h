#pragma once

namespace Corva {

// A reference ellipsoid: semi-major axis a in metres and flattening f (not its inverse).
// e² = 2f − f², e'² = e² / (1 − e²).
struct Ellipsoid
{
    double a = 0.0;
    double f = 0.0;

    friend bool operator==(const Ellipsoid&, const Ellipsoid&) = default;
};

} // namespace Corva
