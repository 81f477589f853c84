#pragma once

#include "geo/ellipsoid.h"
#include "geo/tmparams.h"

namespace Corva::CoordinateSystem {

// Conversions between geodetic, geocentric and transverse Mercator coordinates, and the fixed
// WGS 84 ↔ PSAD 56 shift used in Peru.
//
// Angles are decimal degrees and lengths metres everywhere. The transverse Mercator functions
// use the series of Snyder (USGS Professional Paper 1395), good to well under a millimetre
// within a UTM zone; they are the UTM conversion of the program. The exact Krüger series
// (GeodeticMeasure) serves geodetic measurement and the national grids of the projected
// catalogue, which reach 6° and more from their central meridian where Snyder's series drifts
// by millimetres.
//
// A hemisphere is one character compared upper-cased: 'S' and 's' are southern, anything else
// northern. Functions that validate their input write 0 to both outputs when it fails; they
// never throw and never allocate, so they may run on any thread.

const Ellipsoid& wgs84Ellipsoid();
const Ellipsoid& grs80Ellipsoid();
const Ellipsoid& grs67Ellipsoid();
const Ellipsoid& intl1924Ellipsoid();
const Ellipsoid& clarke1866Ellipsoid();

// True for 'S' and 's'.
bool isSouthernHemisphere(char hemisphere);

// Geodetic (latitude, longitude, ellipsoidal height) to geocentric X, Y, Z. No validation.
void latLonToCartesian(double latitude, double longitude, double height, double a, double f,
                       double& x, double& y, double& z);
// Geocentric to geodetic by a fixed 10 iterations of the latitude. No validation.
void cartesianToLatLon(double x, double y, double z, double a, double f, double& latitude,
                       double& longitude, double& height);

// Inverse UTM. Valid when easting and northing are not NaN, 1 ≤ zone ≤ 60, a > 0 and f > 0.
void utmToLatLon(double easting, double northing, int zone, char hemisphere,
                 const Ellipsoid& ellipsoid, double& latitude, double& longitude);
// Forward UTM. The false northing follows the sign of the latitude (0 counts as north), so
// there is no hemisphere argument. Valid when the angles are not NaN, |latitude| ≤ 90,
// |longitude| ≤ 180, 1 ≤ zone ≤ 60, a > 0 and f > 0.
void latLonToUtm(double latitude, double longitude, int zone, const Ellipsoid& ellipsoid,
                 double& easting, double& northing);

// {0, 6·zone − 183, 0.9996, 500000, 10000000 for a southern hemisphere else 0}. The zone is
// not checked.
TmParams utmTmParams(int zone, char hemisphere);

// Generic transverse Mercator, forward and inverse.
void latLonToTm(double latitude, double longitude, const TmParams& tm, const Ellipsoid& ellipsoid,
                double& easting, double& northing);
void tmToLatLon(double easting, double northing, const TmParams& tm, const Ellipsoid& ellipsoid,
                double& latitude, double& longitude);

void utmToLatLonWGS84(double easting, double northing, int zone, char hemisphere, double& latitude,
                      double& longitude);
void latLonToUtmWGS84(double latitude, double longitude, int zone, double& easting,
                      double& northing);
void utmToLatLonPSAD56(double easting, double northing, int zone, char hemisphere, double& latitude,
                       double& longitude);
void latLonToUtmPSAD56(double latitude, double longitude, int zone, double& easting,
                       double& northing);

// WGS 84 UTM to PSAD 56 UTM in the same zone: geocentric translation (+279, −175, +379) m,
// the reverse of the PSAD 56 → WGS 84 parameters for Peru (EPSG transformation 1208).
void transformWGS84toPSAD56(double easting, double northing, int zone, char hemisphere,
                            double& outEasting, double& outNorthing);
// The exact inverse of transformWGS84toPSAD56: a first estimate by the opposite translation,
// then three fixed-point corrections through the forward transform, so that a round trip
// returns the start to far below a millimetre.
void transformPSAD56toWGS84(double easting, double northing, int zone, char hemisphere,
                            double& outEasting, double& outNorthing);

} // namespace Corva::CoordinateSystem
