#include "geo/geodeticmeasure.h"

#include "geo/coordinatesystem.h"

#include <geodesic.h>

#include <cmath>
#include <optional>

// Notation for the transverse Mercator (Karney 2011, "Transverse Mercator with an accuracy of
// a few nanometers"): n third flattening, e eccentricity, A rectifying radius, ξ/η the
// normalised northing/easting on the sphere of radius A, τ = tan φ, τ' = tan χ with χ the
// conformal latitude, α/β the Krüger series of the forward/inverse mapping between (ξ', η')
// and (ξ, η). Arc sides: θ included angle (4·atan bulge), R radius, pieces the chords per arc.

namespace Corva::GeodeticMeasure {

namespace {

constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kStraightSpacing = 50.0; // metres between points of a straight side
constexpr double kArcSagitta = 0.01;      // metres between an arc and its chords
constexpr int kMaxPiecesPerSide = 200000;

struct Converter
{
    Projection p;
    bool valid = false;
    double n = 0.0;
    double e = 0.0;
    double e2 = 0.0;
    double A = 0.0;
    double alpha[7] = {};
    double beta[7] = {};
    double xi0 = 0.0;
    double k0A = 0.0;
    geod_geodesic g{};

    explicit Converter(const Projection& proj) : p(proj)
    {
        valid = p.isValid();
        if (!valid)
            return;
        const double a = p.ellipsoid.a;
        const double f = p.ellipsoid.f;
        n = f / (2.0 - f);
        e2 = f * (2.0 - f);
        e = std::sqrt(e2);
        const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n, n6 = n5 * n;
        A = a / (1.0 + n) * (1.0 + n2 / 4.0 + n4 / 64.0 + n6 / 256.0);
        alpha[1] = n / 2.0 - 2.0 * n2 / 3.0 + 5.0 * n3 / 16.0 + 41.0 * n4 / 180.0 -
                   127.0 * n5 / 288.0 + 7891.0 * n6 / 37800.0;
        alpha[2] = 13.0 * n2 / 48.0 - 3.0 * n3 / 5.0 + 557.0 * n4 / 1440.0 + 281.0 * n5 / 630.0 -
                   1983433.0 * n6 / 1935360.0;
        alpha[3] = 61.0 * n3 / 240.0 - 103.0 * n4 / 140.0 + 15061.0 * n5 / 26880.0 +
                   167603.0 * n6 / 181440.0;
        alpha[4] = 49561.0 * n4 / 161280.0 - 179.0 * n5 / 168.0 + 6601661.0 * n6 / 7257600.0;
        alpha[5] = 34729.0 * n5 / 80640.0 - 3418889.0 * n6 / 1995840.0;
        alpha[6] = 212378941.0 * n6 / 319334400.0;
        beta[1] = n / 2.0 - 2.0 * n2 / 3.0 + 37.0 * n3 / 96.0 - n4 / 360.0 - 81.0 * n5 / 512.0 +
                  96199.0 * n6 / 604800.0;
        beta[2] = n2 / 48.0 + n3 / 15.0 - 437.0 * n4 / 1440.0 + 46.0 * n5 / 105.0 -
                  1118711.0 * n6 / 3870720.0;
        beta[3] =
            17.0 * n3 / 480.0 - 37.0 * n4 / 840.0 - 209.0 * n5 / 4480.0 + 5569.0 * n6 / 90720.0;
        beta[4] = 4397.0 * n4 / 161280.0 - 11.0 * n5 / 504.0 - 830251.0 * n6 / 7257600.0;
        beta[5] = 4583.0 * n5 / 161280.0 - 108847.0 * n6 / 3991680.0;
        beta[6] = 20648693.0 * n6 / 638668800.0;

        const double lat0 = p.tm.latitudeOfOrigin;
        if (lat0 == 0.0) {
            xi0 = 0.0;
        } else if (std::abs(lat0) >= 90.0) {
            xi0 = std::copysign(M_PI / 2.0, lat0);
        } else {
            const double chi = std::atan(taupf(std::tan(lat0 * kDegToRad)));
            double sum = chi;
            for (int k = 1; k <= 6; ++k)
                sum += alpha[k] * std::sin(2.0 * k * chi);
            xi0 = sum;
        }
        k0A = p.tm.scaleFactor * A;
        geod_init(&g, a, f);
    }

    // τ' of the conformal latitude from τ of the geodetic latitude.
    double taupf(double tau) const
    {
        const double tau1 = std::hypot(1.0, tau);
        const double sig = std::sinh(e * std::atanh(e * tau / tau1));
        return tau * std::hypot(1.0, sig) - sig * tau1;
    }

    bool toGeographic(double east, double north, double& lat, double& lon) const
    {
        lat = 0.0;
        lon = 0.0;
        if (!valid || !std::isfinite(east) || !std::isfinite(north))
            return false;
        const double eta = (east - p.tm.falseEasting) / k0A;
        const double xi = (north - p.tm.falseNorthing) / k0A + xi0;
        double xip = xi;
        double etap = eta;
        for (int k = 1; k <= 6; ++k) {
            const double a2 = 2.0 * k * xi;
            const double b2 = 2.0 * k * eta;
            xip -= beta[k] * std::sin(a2) * std::cosh(b2);
            etap -= beta[k] * std::cos(a2) * std::sinh(b2);
        }
        const double sinhEta = std::sinh(etap);
        const double cosXi = std::cos(xip);
        const double lam = std::atan2(sinhEta, cosXi);
        const double r = std::hypot(sinhEta, cosXi);
        double latRad = 0.0;
        if (r > 0.0) {
            const double taup = std::sin(xip) / r;
            const double oneMinusE2 = 1.0 - e2;
            double tau = taup / oneMinusE2;
            if (!std::isfinite(tau))
                tau = taup;
            const double stol = 1.4901161193847657e-9;
            for (int i = 0; i < 8; ++i) {
                const double tau1 = std::hypot(1.0, tau);
                const double taua = taupf(tau);
                const double dtau = (1.0 + oneMinusE2 * tau * tau) * (taup - taua) /
                                    std::hypot(1.0, taua) / (oneMinusE2 * tau1);
                tau += dtau;
                if (!(std::abs(dtau) >= std::max(std::abs(tau), 1.0) * stol))
                    break;
            }
            latRad = std::atan(tau);
        } else {
            latRad = std::sin(xip) >= 0.0 ? M_PI / 2.0 : -M_PI / 2.0;
        }
        lat = latRad * kRadToDeg;
        lon = p.tm.centralMeridian + lam * kRadToDeg;
        return std::isfinite(lat) && std::isfinite(lon);
    }

    bool toGrid(double latDeg, double lonDeg, double& east, double& north) const
    {
        if (!valid || !std::isfinite(latDeg) || !std::isfinite(lonDeg) || std::abs(latDeg) >= 90.0)
            return false;
        const double lam = (lonDeg - p.tm.centralMeridian) * kDegToRad;
        const double taup = taupf(std::tan(latDeg * kDegToRad));
        const double xip = std::atan2(taup, std::cos(lam));
        const double etap = std::asinh(std::sin(lam) / std::hypot(taup, std::cos(lam)));
        double xi = xip;
        double eta = etap;
        for (int k = 1; k <= 6; ++k) {
            xi += alpha[k] * std::sin(2.0 * k * xip) * std::cosh(2.0 * k * etap);
            eta += alpha[k] * std::cos(2.0 * k * xip) * std::sinh(2.0 * k * etap);
        }
        east = p.tm.falseEasting + k0A * eta;
        north = p.tm.falseNorthing + k0A * (xi - xi0);
        return std::isfinite(east) && std::isfinite(north);
    }

    double inverseDistance(double lat1, double lon1, double lat2, double lon2) const
    {
        double s12 = 0.0;
        geod_inverse(&g, lat1, lon1, lat2, lon2, &s12, nullptr, nullptr);
        return s12;
    }
};

struct ArcSplit
{
    int pieces = 0;
    double radius = 0.0; // positive
    double sweep = 0.0;  // |θ|
    double theta = 0.0;  // signed included angle
    double start = 0.0;  // angle at the centre from the east axis to a
    double cx = 0.0;
    double cy = 0.0;
};

bool splitArc(const Vec3& a, const Vec3& b, double bulge, ArcSplit& out)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double c = std::hypot(dx, dy);
    if (!(std::abs(bulge) >= 1e-10) || !(c >= 1e-10))
        return false;
    const double theta = 4.0 * std::atan(bulge);
    const double s = std::sin(theta / 2.0);
    if (!(std::abs(s) >= 1e-15))
        return false;
    const double r = c / (2.0 * s);
    if (r == 0.0 || !std::isfinite(r) || theta == 0.0 || std::isnan(theta))
        return false;
    const double u = std::sqrt(std::abs(r * r - (c / 2.0) * (c / 2.0)));
    const double nx = c > 1e-12 ? -dy / c : 0.0;
    const double ny = c > 1e-12 ? dx / c : 0.0;
    const double side =
        ((bulge > 0 && std::abs(bulge) <= 1.0) || (bulge < 0 && std::abs(bulge) > 1.0)) ? 1.0
                                                                                        : -1.0;
    out.cx = (a.x + b.x) / 2.0 + side * u * nx;
    out.cy = (a.y + b.y) / 2.0 + side * u * ny;
    out.start = std::atan2(a.y - out.cy, a.x - out.cx);
    out.radius = std::abs(r);
    out.sweep = std::abs(theta);
    out.theta = theta;
    const double delta = std::acos(1.0 - std::min(kArcSagitta / std::abs(r), 1.0));
    const double step = 2.0 * delta;
    if (step > 0.0 && std::isfinite(step)) {
        const double want = std::ceil(std::abs(theta) / step);
        out.pieces =
            want >= kMaxPiecesPerSide ? kMaxPiecesPerSide : std::max(2, static_cast<int>(want));
    } else {
        out.pieces = 2;
    }
    return true;
}

// Number of pieces a straight side is cut into (1 = not densified).
int straightPieces(const Vec3& a, const Vec3& b, EdgeModel model)
{
    if (model != EdgeModel::ShapePreserving)
        return 1;
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (!std::isfinite(len) || !(len > kStraightSpacing))
        return 1;
    const double m = std::ceil(len / kStraightSpacing);
    if (m < 2.0)
        return 1;
    return m >= kMaxPiecesPerSide ? kMaxPiecesPerSide : static_cast<int>(m);
}

// Points of the side a→b after a, handed to `sink` one by one (the last is b exactly). The
// number of points is returned by sidePointCount without generating them.
template <typename Sink>
void forEachSidePoint(const Vec3& a, const Vec3& b, EdgeModel model, const ArcSplit* arc,
                      Sink&& sink)
{
    if (arc) {
        for (int k = 1; k < arc->pieces; ++k) {
            const double phi = arc->start + arc->theta * k / arc->pieces;
            sink(Vec3{arc->cx + arc->radius * std::cos(phi), arc->cy + arc->radius * std::sin(phi),
                      0.0});
        }
    } else {
        const int m = straightPieces(a, b, model);
        for (int k = 1; k < m; ++k) {
            const double t = double(k) / m;
            sink(Vec3{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0.0});
        }
    }
    sink(b);
}

qsizetype sidePointCount(const Vec3& a, const Vec3& b, EdgeModel model, const ArcSplit* arc)
{
    return arc ? arc->pieces : straightPieces(a, b, model);
}

double segmentLengthWith(const Converter& conv, const Vec3& a, const Vec3& b, double bulge,
                         EdgeModel model)
{
    ArcSplit split;
    const bool isArc = splitArc(a, b, bulge, split);
    double total = 0.0;
    double plat = 0.0, plon = 0.0;
    bool pOk = conv.toGeographic(a.x, a.y, plat, plon);
    forEachSidePoint(a, b, model, isArc ? &split : nullptr, [&](const Vec3& q) {
        double qlat = 0.0, qlon = 0.0;
        const bool qOk = conv.toGeographic(q.x, q.y, qlat, qlon);
        if (pOk && qOk)
            total += conv.inverseDistance(plat, plon, qlat, qlon);
        plat = qlat;
        plon = qlon;
        pOk = qOk;
    });
    if (isArc) {
        // The geodesic chords fall short of the arc by the chord/arc ratio of each piece.
        const double half = split.sweep / (2.0 * split.pieces);
        const double denom = 2.0 * split.pieces * std::sin(half);
        if (denom > 0.0)
            total *= split.sweep / denom;
    }
    return total;
}

// φ − sin φ without cancellation for small φ.
double chordSegmentFactor(double phi)
{
    if (std::abs(phi) < 0.01) {
        const double p2 = phi * phi;
        return phi * p2 / 6.0 * (1.0 - p2 / 20.0 * (1.0 - p2 / 42.0));
    }
    return phi - std::sin(phi);
}

} // namespace

bool Projection::isValid() const
{
    const double a = ellipsoid.a;
    const double f = ellipsoid.f;
    const double k0 = tm.scaleFactor;
    const double lat0 = tm.latitudeOfOrigin;
    return std::isfinite(a) && a > 0.0 && std::isfinite(f) && f >= 0.0 && f < 1.0 &&
           std::isfinite(k0) && k0 > 0.0 && std::isfinite(lat0) && std::abs(lat0) <= 90.0 &&
           std::isfinite(tm.centralMeridian) && std::isfinite(tm.falseEasting) &&
           std::isfinite(tm.falseNorthing);
}

Projection utmProjection(const Ellipsoid& ellipsoid, int zone, char hemisphere)
{
    return Projection{ellipsoid, CoordinateSystem::utmTmParams(zone, hemisphere)};
}

bool gridToGeographic(const Projection& projection, double east, double north, double& latitude,
                      double& longitude)
{
    const Converter conv(projection);
    double lat = 0.0, lon = 0.0;
    if (!conv.toGeographic(east, north, lat, lon))
        return false;
    latitude = lat;
    longitude = lon;
    return true;
}

bool geographicToGrid(const Projection& projection, double latitude, double longitude, double& east,
                      double& north)
{
    const Converter conv(projection);
    return conv.toGrid(latitude, longitude, east, north);
}

QList<Vec3> densifiedSegment(const Vec3& a, const Vec3& b, double bulge, EdgeModel model)
{
    ArcSplit split;
    const bool isArc = splitArc(a, b, bulge, split);
    QList<Vec3> out;
    out.reserve(sidePointCount(a, b, model, isArc ? &split : nullptr));
    forEachSidePoint(a, b, model, isArc ? &split : nullptr,
                     [&out](const Vec3& q) { out.append(q); });
    return out;
}

double geodesicDistance(const Projection& projection, const Vec3& a, const Vec3& b)
{
    const Converter conv(projection);
    double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
    if (!conv.toGeographic(a.x, a.y, lat1, lon1) || !conv.toGeographic(b.x, b.y, lat2, lon2))
        return 0.0;
    return conv.inverseDistance(lat1, lon1, lat2, lon2);
}

double segmentLength(const Projection& projection, const Vec3& a, const Vec3& b, double bulge,
                     EdgeModel model)
{
    const Converter conv(projection);
    if (!conv.valid)
        return 0.0;
    return segmentLengthWith(conv, a, b, bulge, model);
}

double roundToDecimals(double value, int decimals)
{
    const int d = decimals < 0 ? 0 : decimals;
    const double f = std::pow(10.0, d);
    if (!std::isfinite(value) || !(f > 0.0) || !std::isfinite(f))
        return value;
    // nearbyint follows the current rounding mode, which is to-nearest-even by default.
    return std::nearbyint(value * f) / f;
}

double roundedSegmentLength(const Projection& projection, const Vec3& a, const Vec3& b,
                            double bulge, int decimals, EdgeModel model)
{
    return roundToDecimals(segmentLength(projection, a, b, bulge, model), decimals);
}

namespace {

// Sum of the ring's side lengths, each rounded to `decimals` first when given.
double sumRingSides(const Projection& projection, const QList<Vertex>& ring, EdgeModel model,
                    std::optional<int> decimals)
{
    const qsizetype n = ring.size();
    if (n < 2)
        return 0.0;
    const Converter conv(projection);
    if (!conv.valid)
        return 0.0;
    double total = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        const Vertex& v = ring.at(i);
        const double side =
            segmentLengthWith(conv, v.pos, ring.at((i + 1) % n).pos, v.bulge, model);
        total += decimals ? roundToDecimals(side, *decimals) : side;
    }
    return total;
}

} // namespace

double ringPerimeter(const Projection& projection, const QList<Vertex>& ring, EdgeModel model)
{
    return sumRingSides(projection, ring, model, std::nullopt);
}

double roundedRingPerimeter(const Projection& projection, const QList<Vertex>& ring, int decimals,
                            EdgeModel model)
{
    return sumRingSides(projection, ring, model, decimals);
}

double ringArea(const Projection& projection, const QList<Vertex>& ring, EdgeModel model)
{
    const qsizetype n = ring.size();
    if (n < 2)
        return 0.0;
    const Converter conv(projection);
    if (!conv.valid)
        return 0.0;

    // Split every side once and count the points before converting any of them.
    QList<ArcSplit> splits(n);
    QList<bool> isArc(n);
    qsizetype total = 1; // vertex 0
    double correction = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        const Vertex& v = ring.at(i);
        const Vec3& b = ring.at((i + 1) % n).pos;
        isArc[i] = splitArc(v.pos, b, v.bulge, splits[i]);
        total += sidePointCount(v.pos, b, model, isArc[i] ? &splits[i] : nullptr);
        if (total > kMaxRingAreaPoints + 1)
            return 0.0;
        if (isArc[i]) {
            const ArcSplit& s = splits[i];
            const double phi = s.sweep / s.pieces;
            const double sgn = v.bulge > 0 ? 1.0 : -1.0;
            correction += sgn * s.radius * s.radius * s.pieces * chordSegmentFactor(phi) / 2.0;
        }
    }
    // The last point repeats vertex 0.
    if (total - 1 < 3)
        return 0.0;

    geod_polygon poly;
    geod_polygon_init(&poly, 0);
    const Vec3 origin = ring.at(0).pos;
    double planar2 = 0.0; // twice the signed grid area, relative to vertex 0
    Vec3 prev = origin;
    bool failed = false;
    qsizetype emitted = 0;
    const qsizetype toEmit = total - 1;
    auto add = [&](const Vec3& q) {
        if (failed || emitted >= toEmit)
            return;
        double lat = 0.0, lon = 0.0;
        if (!conv.toGeographic(q.x, q.y, lat, lon)) {
            failed = true;
            return;
        }
        geod_polygon_addpoint(&conv.g, &poly, lat, lon);
        planar2 += (prev.x - origin.x) * (q.y - origin.y) - (q.x - origin.x) * (prev.y - origin.y);
        prev = q;
        ++emitted;
    };
    add(origin);
    for (qsizetype i = 0; i < n && !failed; ++i) {
        const Vertex& v = ring.at(i);
        forEachSidePoint(v.pos, ring.at((i + 1) % n).pos, model, isArc[i] ? &splits[i] : nullptr,
                         add);
    }
    if (failed)
        return 0.0;
    // The closing term from the last emitted point back to vertex 0 is zero relative to the
    // origin, so planar2 is complete.
    double area = 0.0;
    double perimeter = 0.0;
    geod_polygon_compute(&conv.g, &poly, 0, 1, &area, &perimeter);
    area = std::abs(area);
    if (!std::isfinite(area))
        return 0.0;
    if (correction == 0.0)
        return area;
    // The geodesic polygon through the densified points misses the thin circular segments
    // between each arc and its chords; their planar area is `correction`, and the geodesic
    // area is scaled by the same ratio.
    const double planar = planar2 / 2.0;
    if (planar == 0.0 || std::isnan(planar))
        return area;
    return std::abs((correction + planar) / planar) * area;
}

} // namespace Corva::GeodeticMeasure
