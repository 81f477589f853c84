#pragma once

#include "geo/coordsystemparams.h"
#include "geo/utmscalefactorresult.h"

namespace Corva {

// UTM point, elevation and combined scale factors, and the table that picks the reference
// ellipsoid of a datum. Stateless; callable from any thread.
class UtmScaleFactorCalculator
{
public:
    static UtmScaleFactorResult calculate(double easting, double northing, double height,
                                          const CoordSystemParams& params);
    // False (ellipsoid and name untouched) when the datum is not in the table; then `error`,
    // when given, names the datum.
    static bool ellipsoidForDatum(const CoordSystemParams& params, Ellipsoid& ellipsoid,
                                  QString& name, QString* error = nullptr);
};

} // namespace Corva
