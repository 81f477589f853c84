#pragma once

#include "geo/ellipsoid.h"

#include <QString>

namespace Corva {

// The factors of one UTM position: ground distance × combinedFactor = grid distance.
struct UtmScaleFactorResult
{
    bool ok = false;
    QString error;
    QString datumId;
    QString ellipsoidName;
    Ellipsoid ellipsoid;
    double easting = 0.0;
    double northing = 0.0;
    double latitudeDegrees = 0.0;
    double longitudeDegrees = 0.0;
    double height = 0.0;              // ellipsoidal, metres
    double meridianRadius = 0.0;      // M
    double primeVerticalRadius = 0.0; // N
    double meanRadius = 0.0;          // √(M·N)
    double pointScaleFactor = 1.0;    // k
    double elevationFactor = 1.0;     // R / (R + h)
    double combinedFactor = 1.0;
    double inverseCombinedFactor = 1.0;
};

} // namespace Corva
