#include "geo/utmscalefactorcalculator.h"

#include "geo/coordinatesystem.h"

#include <QCoreApplication>

#include <cmath>

namespace Corva {

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kPi = 3.14159265358979323846;

QString tr(const char* text)
{
    return QCoreApplication::translate("UtmScaleFactorCalculator", text);
}

bool isOneOf(const QString& id, std::initializer_list<const char*> ids)
{
    for (const char* c : ids)
        if (id == QLatin1String(c))
            return true;
    return false;
}

} // namespace

bool UtmScaleFactorCalculator::ellipsoidForDatum(const CoordSystemParams& params,
                                                 Ellipsoid& ellipsoid, QString& name,
                                                 QString* error)
{
    namespace CS = CoordinateSystem;
    const QString id = params.normalizedDatumId();
    const Ellipsoid* found = nullptr;
    const char* foundName = nullptr;
    if (isOneOf(id, {"WGS84", "CR05", "POSGAR94"})) {
        found = &CS::wgs84Ellipsoid();
        foundName = "WGS 84";
    } else if (isOneOf(id,
                       {"GRS1980", "ITRF2014", "ITRF2008", "SIRGASCON", "SIRGAS2000", "SIRGAS1995",
                        "MAGNASIRGAS", "MAGNASIRGAS2018", "NAD83", "NAD832011", "REGVEN", "MARGEN",
                        "ETRS89", "POSGAR98", "POSGAR2007", "SIRGASROU98", "SIRGASES20078"}) ||
               id.startsWith(QLatin1String("SIRGASCHILE"))) {
        found = &CS::grs80Ellipsoid();
        foundName = "GRS 1980";
    } else if (isOneOf(id, {"SAD69", "SAD6996"})) {
        found = &CS::grs67Ellipsoid();
        foundName = "GRS 1967";
    } else if (id == QLatin1String("NAD27")) {
        found = &CS::clarke1866Ellipsoid();
        foundName = "Clarke 1866";
    } else if (isOneOf(id, {"PSAD56", "CHUA", "YACARE", "LACANOA", "BOGOTA1975", "HITOXVIII1963",
                            "CORREGOALEGRE", "CAMPOINCHAUSPE", "INTERNATIONAL1924"})) {
        found = &CS::intl1924Ellipsoid();
        foundName = "International 1924";
    }
    if (!found) {
        if (error)
            *error = tr("No hay un elipsoide configurado para el datum %1.")
                         .arg(params.resolvedDatumLabel());
        return false;
    }
    ellipsoid = *found;
    name = QString::fromLatin1(foundName);
    if (error && !error->isEmpty())
        error->clear();
    return true;
}

UtmScaleFactorResult UtmScaleFactorCalculator::calculate(double easting, double northing,
                                                         double height,
                                                         const CoordSystemParams& params)
{
    UtmScaleFactorResult r;
    r.datumId = params.normalizedDatumId();
    r.easting = easting;
    r.northing = northing;
    r.height = height;
    if (params.isLocal()) {
        r.error = tr("El cálculo de factores requiere un sistema UTM, no un sistema local.");
        return r;
    }
    if (params.isCustomProjectedSystem()) {
        r.error = tr("El cálculo implementado corresponde a UTM clásica y no a una proyección TM "
                     "personalizada.");
        return r;
    }
    if (params.zone < 1 || params.zone > 60) {
        r.error = tr("La zona UTM debe estar entre 1 y 60.");
        return r;
    }
    const QChar h = params.upperHemisphere();
    if (h != QLatin1Char('N') && h != QLatin1Char('S')) {
        r.error = tr("El hemisferio UTM debe ser N o S.");
        return r;
    }
    if (!std::isfinite(easting) || !std::isfinite(northing) || !std::isfinite(height)) {
        r.error = tr("Las coordenadas y la altura deben ser valores finitos.");
        return r;
    }
    QString err;
    if (!ellipsoidForDatum(params, r.ellipsoid, r.ellipsoidName, &err)) {
        r.error = err;
        return r;
    }
    double lat = 0.0;
    double lon = 0.0;
    CoordinateSystem::utmToLatLon(easting, northing, params.zone, char(h.unicode()), r.ellipsoid,
                                  lat, lon);
    r.latitudeDegrees = lat;
    r.longitudeDegrees = lon;
    if (!std::isfinite(lat) || std::abs(lat) > 90.0 || !std::isfinite(lon) ||
        std::abs(lon) > 180.0) {
        r.error = tr("No se pudo obtener una posición geodésica válida desde E/N.");
        return r;
    }
    const double a = r.ellipsoid.a;
    const double f = r.ellipsoid.f;
    const double e2 = 2.0 * f - f * f;
    const double phi = lat * kDegToRad;
    const double sinPhi = std::sin(phi);
    const double w2 = 1.0 - e2 * sinPhi * sinPhi;
    if (w2 <= 0.0) {
        r.error = tr("La geometría del elipsoide no es válida en el punto indicado.");
        return r;
    }
    const double n = a / std::sqrt(w2);
    const double m = a * (1.0 - e2) / std::pow(w2, 1.5);
    const double rMean = std::sqrt(m * n);
    r.primeVerticalRadius = n;
    r.meridianRadius = m;
    r.meanRadius = rMean;

    const double lon0 = 6.0 * (params.zone - 1) - 180.0 + 3.0;
    double dLam = (lon - lon0) * kDegToRad;
    // |lon| ≤ 180 and |lon0| < 180 keep these loops to one step each.
    while (dLam > kPi)
        dLam -= 2.0 * kPi;
    while (dLam < -kPi)
        dLam += 2.0 * kPi;

    const double ep2 = e2 / (1.0 - e2);
    const double cosPhi = std::cos(phi);
    const double tanPhi = std::tan(phi);
    const double t = tanPhi * tanPhi;
    const double c = ep2 * cosPhi * cosPhi;
    const double l = dLam * cosPhi;
    const double l2 = l * l;
    const double k =
        0.9996 * (1.0 + (1.0 + c) * l2 / 2.0 +
                  (5.0 - 4.0 * t + 42.0 * c + 13.0 * c * c - 28.0 * ep2) * l2 * l2 / 24.0 +
                  (61.0 - 148.0 * t + 16.0 * t * t) * l2 * l2 * l2 / 720.0);
    if (rMean + height <= 0.0) {
        r.error = tr("La altura produce un denominador R+h no positivo.");
        return r;
    }
    const double elev = rMean / (rMean + height);
    const double combined = k * elev;
    if (!(std::isfinite(k) && k > 0.0 && std::isfinite(elev) && elev > 0.0 &&
          std::isfinite(combined) && combined > 0.0)) {
        r.error = tr("Los factores calculados no son válidos.");
        return r;
    }
    r.pointScaleFactor = k;
    r.elevationFactor = elev;
    r.combinedFactor = combined;
    r.inverseCombinedFactor = 1.0 / combined;
    r.ok = true;
    r.error.clear();
    return r;
}

} // namespace Corva
