#pragma once

#include "geo/coordsystemparams.h"
#include "geo/geographicreference.h"

namespace Corva {

// The UTM system of a reference point: PSAD 56 when its datum name is exactly "PSAD56", else
// WGS 84, with the name as the datum label.
CoordSystemParams coordSystemParamsFor(const GeographicReference& reference);

// The conversions of ProjectedCrsTransformService for one UTM reference point's system.
class CoordinateTransformer
{
public:
    CoordinateTransformer() = default;
    explicit CoordinateTransformer(const GeographicReference& ref) : reference(ref), valid(true) {}

    // The five inputs and the point's WGS 84 latitude/longitude; a datum "PSAD56" is shifted
    // to WGS 84 first, any other datum is taken as WGS 84.
    static GeographicReference createFromUtm(double easting, double northing, int zone,
                                             QChar hemisphere, const QString& datum);
    // (longitude + 180)/6 truncated, plus 1; no clamping (180 gives 61).
    static int estimateUtmZone(double longitude);

    // Both write 0, 0 when not valid or when the conversion fails.
    void localToGeographic(double easting, double northing, double* latitude,
                           double* longitude) const;
    void geographicToLocal(double latitude, double longitude, double* easting,
                           double* northing) const;

    GeographicReference reference;
    bool valid = false;
};

} // namespace Corva
