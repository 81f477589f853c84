#include "geo/coordinatesystem.h"

#include <cmath>

// Notation: φ latitude, λ longitude (radians inside, degrees at the interface); a semi-major
// axis, f flattening, e² = 2f − f², e'² = e²/(1 − e²); N(φ) = a/√(1 − e² sin²φ) the radius of
// curvature in the prime vertical; M(φ) the meridian arc from the equator (Snyder 3-21).

namespace Corva::CoordinateSystem {

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kUtmK0 = 0.9996;
constexpr double kUtmFalseEasting = 500000.0;
constexpr double kUtmFalseNorthingSouth = 10000000.0;

// PSAD 56 → WGS 84 geocentric translation for Peru (EPSG transformation 1208).
constexpr double kPsadTx = -279.0;
constexpr double kPsadTy = 175.0;
constexpr double kPsadTz = -379.0;

bool ellipsoidUsable(double a, double f)
{
    return a > 0.0 && f > 0.0;
}

// The constants of the Snyder series that depend only on the ellipsoid.
struct SeriesConstants
{
    double a;
    double e2;
    double ep2;
    double m0; // coefficient of φ in M(φ)
    double m2; // of sin 2φ
    double m4; // of sin 4φ
    double m6; // of sin 6φ

    SeriesConstants(double a_, double f) : a(a_)
    {
        e2 = 2.0 * f - f * f;
        ep2 = e2 / (1.0 - e2);
        const double e4 = e2 * e2;
        const double e6 = e4 * e2;
        m0 = 1.0 - e2 / 4.0 - 3.0 * e4 / 64.0 - 5.0 * e6 / 256.0;
        m2 = 3.0 * e2 / 8.0 + 3.0 * e4 / 32.0 + 45.0 * e6 / 1024.0;
        m4 = 15.0 * e4 / 256.0 + 45.0 * e6 / 1024.0;
        m6 = 35.0 * e6 / 3072.0;
    }

    // M(φ), with sin 4φ and sin 6φ from sin 2φ and cos 2φ by the multiple-angle identities.
    double meridianArc(double phi) const
    {
        const double s2 = std::sin(2.0 * phi);
        const double c2 = std::cos(2.0 * phi);
        const double s4 = 2.0 * s2 * c2;
        const double c4 = c2 * c2 - s2 * s2;
        const double s6 = s4 * c2 + c4 * s2;
        return a * (m0 * phi - m2 * s2 + m4 * s4 - m6 * s6);
    }
};

// Forward series. Returns the easting offset k0·N[...] and the northing offset
// k0{M(φ) − M(φ0) + N tanφ[...]}; dLonDeg is λ − λ0 in degrees.
void tmForward(const SeriesConstants& c, double phi, double dLonDeg, double k0, double m0Arc,
               double& x, double& y)
{
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double tanPhi = sinPhi / cosPhi;
    const double n = c.a / std::sqrt(1.0 - c.e2 * sinPhi * sinPhi);
    const double t = tanPhi * tanPhi;
    const double cc = c.ep2 * cosPhi * cosPhi;
    const double aa = dLonDeg * kDegToRad * cosPhi;
    const double a2 = aa * aa;
    const double a3 = a2 * aa;
    const double a4 = a2 * a2;
    const double a5 = a4 * aa;
    const double a6 = a4 * a2;
    x = k0 * n *
        (aa + (1.0 - t + cc) * a3 / 6.0 +
         (5.0 - 18.0 * t + t * t + 72.0 * cc - 58.0 * c.ep2) * a5 / 120.0);
    y = k0 * (c.meridianArc(phi) - m0Arc +
              n * tanPhi *
                  (a2 / 2.0 + (5.0 - t + 9.0 * cc + 4.0 * cc * cc) * a4 / 24.0 +
                   (61.0 - 58.0 * t + t * t + 600.0 * cc - 330.0 * c.ep2) * a6 / 720.0));
}

// Inverse series from the meridian distance M and the scaled easting offset dx = E − FE.
// Writes latitude in degrees and the longitude offset λ − λ0 in degrees.
void tmInverse(const SeriesConstants& c, double m, double dx, double k0, double& latDeg,
               double& dLonDeg)
{
    const double mu = m / (c.a * c.m0);
    const double s1e2 = std::sqrt(1.0 - c.e2);
    const double e1 = (1.0 - s1e2) / (1.0 + s1e2);
    const double e1_2 = e1 * e1;
    const double e1_3 = e1_2 * e1;
    const double e1_4 = e1_2 * e1_2;
    const double s2 = std::sin(2.0 * mu);
    const double c2 = std::cos(2.0 * mu);
    const double s4 = 2.0 * s2 * c2;
    const double c4 = c2 * c2 - s2 * s2;
    const double s6 = s4 * c2 + c4 * s2;
    const double phi1 = mu + (3.0 * e1 / 2.0 - 27.0 * e1_3 / 32.0) * s2 +
                        (21.0 * e1_2 / 16.0 - 55.0 * e1_4 / 32.0) * s4 + (151.0 * e1_3 / 96.0) * s6;

    const double sinPhi1 = std::sin(phi1);
    const double cosPhi1 = std::cos(phi1);
    const double tanPhi1 = sinPhi1 / cosPhi1;
    const double w = 1.0 - c.e2 * sinPhi1 * sinPhi1;
    const double c1 = c.ep2 * cosPhi1 * cosPhi1;
    const double t1 = tanPhi1 * tanPhi1;
    const double n1 = c.a / std::sqrt(w);
    const double r1 = c.a * (1.0 - c.e2) / (w * std::sqrt(w));
    const double d = dx / (n1 * k0);
    const double d2 = d * d;
    const double d3 = d2 * d;
    const double d4 = d2 * d2;
    const double d5 = d4 * d;
    const double d6 = d4 * d2;

    const double phi =
        phi1 -
        (n1 * tanPhi1 / r1) *
            (d2 / 2.0 - (5.0 + 3.0 * t1 + 10.0 * c1 - 4.0 * c1 * c1 - 9.0 * c.ep2) * d4 / 24.0 +
             (61.0 + 90.0 * t1 + 298.0 * c1 + 45.0 * t1 * t1 - 252.0 * c.ep2 - 3.0 * c1 * c1) * d6 /
                 720.0);
    const double lam =
        (d - (1.0 + 2.0 * t1 + c1) * d3 / 6.0 +
         (5.0 - 2.0 * c1 + 28.0 * t1 - 3.0 * c1 * c1 + 8.0 * c.ep2 + 24.0 * t1 * t1) * d5 / 120.0) /
        cosPhi1;
    latDeg = phi * kRadToDeg;
    dLonDeg = lam * kRadToDeg;
}

double utmCentralMeridian(int zone)
{
    return 6.0 * zone - 183.0;
}

} // namespace

const Ellipsoid& wgs84Ellipsoid()
{
    static const Ellipsoid e{6378137.0, 1.0 / 298.257223563};
    return e;
}

const Ellipsoid& grs80Ellipsoid()
{
    static const Ellipsoid e{6378137.0, 1.0 / 298.257222101};
    return e;
}

const Ellipsoid& grs67Ellipsoid()
{
    static const Ellipsoid e{6378160.0, 1.0 / 298.247167427};
    return e;
}

const Ellipsoid& intl1924Ellipsoid()
{
    static const Ellipsoid e{6378388.0, 1.0 / 297.0};
    return e;
}

const Ellipsoid& clarke1866Ellipsoid()
{
    static const Ellipsoid e{6378206.4, 1.0 / 294.9786982};
    return e;
}

bool isSouthernHemisphere(char hemisphere)
{
    return hemisphere == 'S' || hemisphere == 's';
}

void latLonToCartesian(double latitude, double longitude, double height, double a, double f,
                       double& x, double& y, double& z)
{
    const double e2 = 2.0 * f - f * f;
    const double phi = latitude * kDegToRad;
    const double lam = longitude * kDegToRad;
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double n = a / std::sqrt(1.0 - e2 * sinPhi * sinPhi);
    x = (n + height) * cosPhi * std::cos(lam);
    y = (n + height) * cosPhi * std::sin(lam);
    z = (n * (1.0 - e2) + height) * sinPhi;
}

void cartesianToLatLon(double x, double y, double z, double a, double f, double& latitude,
                       double& longitude, double& height)
{
    const double e2 = 2.0 * f - f * f;
    const double lam = std::atan2(y, x);
    const double p = std::sqrt(x * x + y * y);
    double phi = std::atan2(z, p * (1.0 - e2));
    // A fixed count: ten steps converge far below a micrometre for any terrestrial point and
    // keep the cost constant.
    for (int i = 0; i < 10; ++i) {
        const double s = std::sin(phi);
        const double n = a / std::sqrt(1.0 - e2 * s * s);
        phi = std::atan2(z + e2 * n * s, p);
    }
    const double s = std::sin(phi);
    const double n = a / std::sqrt(1.0 - e2 * s * s);
    height = p / std::cos(phi) - n;
    latitude = phi * kRadToDeg;
    longitude = lam * kRadToDeg;
}

void utmToLatLon(double easting, double northing, int zone, char hemisphere,
                 const Ellipsoid& ellipsoid, double& latitude, double& longitude)
{
    if (std::isnan(easting) || std::isnan(northing) || zone < 1 || zone > 60 ||
        !ellipsoidUsable(ellipsoid.a, ellipsoid.f)) {
        latitude = 0.0;
        longitude = 0.0;
        return;
    }
    const SeriesConstants c(ellipsoid.a, ellipsoid.f);
    const double m = isSouthernHemisphere(hemisphere) ? (northing - kUtmFalseNorthingSouth) / kUtmK0
                                                      : northing / kUtmK0;
    double dLon = 0.0;
    tmInverse(c, m, easting - kUtmFalseEasting, kUtmK0, latitude, dLon);
    longitude = utmCentralMeridian(zone) + dLon;
}

void latLonToUtm(double latitude, double longitude, int zone, const Ellipsoid& ellipsoid,
                 double& easting, double& northing)
{
    if (std::isnan(latitude) || std::isnan(longitude) || std::abs(latitude) > 90.0 ||
        std::abs(longitude) > 180.0 || zone < 1 || zone > 60 ||
        !ellipsoidUsable(ellipsoid.a, ellipsoid.f)) {
        easting = 0.0;
        northing = 0.0;
        return;
    }
    const SeriesConstants c(ellipsoid.a, ellipsoid.f);
    double x = 0.0;
    double y = 0.0;
    tmForward(c, std::abs(latitude) * kDegToRad, longitude - utmCentralMeridian(zone), kUtmK0, 0.0,
              x, y);
    easting = kUtmFalseEasting + x;
    northing = latitude < 0.0 ? kUtmFalseNorthingSouth - y : y;
}

TmParams utmTmParams(int zone, char hemisphere)
{
    return TmParams{0.0, utmCentralMeridian(zone), kUtmK0, kUtmFalseEasting,
                    isSouthernHemisphere(hemisphere) ? kUtmFalseNorthingSouth : 0.0};
}

void latLonToTm(double latitude, double longitude, const TmParams& tm, const Ellipsoid& ellipsoid,
                double& easting, double& northing)
{
    if (std::isnan(latitude) || std::isnan(longitude) || std::abs(latitude) > 90.0 ||
        std::abs(longitude) > 180.0 || !ellipsoidUsable(ellipsoid.a, ellipsoid.f)) {
        easting = 0.0;
        northing = 0.0;
        return;
    }
    const SeriesConstants c(ellipsoid.a, ellipsoid.f);
    double x = 0.0;
    double y = 0.0;
    tmForward(c, latitude * kDegToRad, longitude - tm.centralMeridian, tm.scaleFactor,
              c.meridianArc(tm.latitudeOfOrigin * kDegToRad), x, y);
    easting = tm.falseEasting + x;
    northing = tm.falseNorthing + y;
}

void tmToLatLon(double easting, double northing, const TmParams& tm, const Ellipsoid& ellipsoid,
                double& latitude, double& longitude)
{
    if (std::isnan(easting) || std::isnan(northing) || !ellipsoidUsable(ellipsoid.a, ellipsoid.f)) {
        latitude = 0.0;
        longitude = 0.0;
        return;
    }
    const SeriesConstants c(ellipsoid.a, ellipsoid.f);
    const double m = c.meridianArc(tm.latitudeOfOrigin * kDegToRad) +
                     (northing - tm.falseNorthing) / tm.scaleFactor;
    double dLon = 0.0;
    tmInverse(c, m, easting - tm.falseEasting, tm.scaleFactor, latitude, dLon);
    longitude = tm.centralMeridian + dLon;
}

void utmToLatLonWGS84(double easting, double northing, int zone, char hemisphere, double& latitude,
                      double& longitude)
{
    utmToLatLon(easting, northing, zone, hemisphere, wgs84Ellipsoid(), latitude, longitude);
}

void latLonToUtmWGS84(double latitude, double longitude, int zone, double& easting,
                      double& northing)
{
    latLonToUtm(latitude, longitude, zone, wgs84Ellipsoid(), easting, northing);
}

void utmToLatLonPSAD56(double easting, double northing, int zone, char hemisphere, double& latitude,
                       double& longitude)
{
    utmToLatLon(easting, northing, zone, hemisphere, intl1924Ellipsoid(), latitude, longitude);
}

void latLonToUtmPSAD56(double latitude, double longitude, int zone, double& easting,
                       double& northing)
{
    latLonToUtm(latitude, longitude, zone, intl1924Ellipsoid(), easting, northing);
}

namespace {

// UTM on `from` to UTM on `to` in the same zone, through geocentric coordinates moved by
// `sign` (+1 or -1) times the PSAD56 translation.
void shiftUtmBetweenDatums(double easting, double northing, int zone, char hemisphere,
                           const Ellipsoid& from, const Ellipsoid& to, double sign,
                           double& outEasting, double& outNorthing)
{
    double lat = 0.0;
    double lon = 0.0;
    utmToLatLon(easting, northing, zone, hemisphere, from, lat, lon);
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    latLonToCartesian(lat, lon, 0.0, from.a, from.f, x, y, z);
    x += sign * kPsadTx;
    y += sign * kPsadTy;
    z += sign * kPsadTz;
    double h = 0.0;
    cartesianToLatLon(x, y, z, to.a, to.f, lat, lon, h);
    latLonToUtm(lat, lon, zone, to, outEasting, outNorthing);
}

} // namespace

void transformWGS84toPSAD56(double easting, double northing, int zone, char hemisphere,
                            double& outEasting, double& outNorthing)
{
    shiftUtmBetweenDatums(easting, northing, zone, hemisphere, wgs84Ellipsoid(),
                          intl1924Ellipsoid(), -1.0, outEasting, outNorthing);
}

void transformPSAD56toWGS84(double easting, double northing, int zone, char hemisphere,
                            double& outEasting, double& outNorthing)
{
    double e = 0.0;
    double n = 0.0;
    shiftUtmBetweenDatums(easting, northing, zone, hemisphere, intl1924Ellipsoid(),
                          wgs84Ellipsoid(), 1.0, e, n);
    // The estimate differs from the exact inverse by the asymmetry of the ellipsoid change;
    // three fixed-point passes through the forward transform remove it.
    for (int pass = 0; pass < 3; ++pass) {
        double pe = 0.0;
        double pn = 0.0;
        transformWGS84toPSAD56(e, n, zone, hemisphere, pe, pn);
        e += easting - pe;
        n += northing - pn;
    }
    outEasting = e;
    outNorthing = n;
}

} // namespace Corva::CoordinateSystem
