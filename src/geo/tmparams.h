#pragma once

namespace Corva {

// The five parameters of one transverse Mercator projection. Angles in degrees, lengths in
// metres.
struct TmParams
{
    double latitudeOfOrigin = 0.0; // φ0
    double centralMeridian = 0.0;  // λ0
    double scaleFactor = 1.0;      // k0 on the central meridian
    double falseEasting = 0.0;
    double falseNorthing = 0.0;

    friend bool operator==(const TmParams&, const TmParams&) = default;
};

} // namespace Corva
