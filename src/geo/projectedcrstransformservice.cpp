#include "geo/projectedcrstransformservice.h"

#include "geo/coordinatesystem.h"
#include "geo/geodeticmeasure.h"

#include <QCoreApplication>
#include <QHash>

#include <cmath>

namespace Corva {

namespace {

namespace CS = CoordinateSystem;

constexpr double kArcSecondToRad = 4.84813681109536e-6;

// The national grids of the catalogue are used far from their central meridian: CTM12 spans
// Colombia, about 6° either side of −73°, where Snyder's series of the UTM conversion is
// 7.2 mm off the exact transverse Mercator (against PROJ). They therefore convert with the
// exact Krüger series of the geodetic measurement, good to nanometres; UTM, used within its
// 3° half-zone, stays on Snyder's series.
GeodeticMeasure::Projection nationalGrid(const ProjectedSystemDef& system)
{
    return GeodeticMeasure::Projection{system.ellipsoid, system.tm};
}

QString tr(const char* text)
{
    return QCoreApplication::translate("ProjectedCrsTransformService", text);
}

QList<ProjectedSystemDef> buildProjectedSystems()
{
    QList<ProjectedSystemDef> list;
    list.reserve(16);
    list.append(ProjectedSystemDef{
        QStringLiteral("CO-CTM12"), QStringLiteral("CO"), QStringLiteral("Colombia"),
        QStringLiteral("MAGNA-SIRGAS 2018 / Origen-Nacional (CTM12)"), QStringLiteral("CTM12"),
        QStringLiteral("9377"), QStringLiteral("MAGNA-SIRGAS 2018"),
        QStringLiteral("MAGNASIRGAS2018"), CS::grs80Ellipsoid(),
        TmParams{4.0, -73.0, 0.9992, 5000000.0, 2000000.0}});
    // Gauss-Krüger strips: central meridian −75 + 3n, false easting n·1 000 000 + 500 000.
    for (int n = 1; n <= 7; ++n)
        list.append(ProjectedSystemDef{
            QStringLiteral("AR-POSGAR07-%1").arg(n), QStringLiteral("AR"),
            QStringLiteral("Argentina"),
            QStringLiteral("POSGAR 2007 / Argentina Faja %1 (Gauss-Krüger)").arg(n),
            QStringLiteral("POSGAR07 GK Faja %1").arg(n), QString::number(5342 + n),
            QStringLiteral("POSGAR 2007"), QStringLiteral("POSGAR2007"), CS::grs80Ellipsoid(),
            TmParams{-90.0, -75.0 + 3.0 * n, 1.0, n * 1000000.0 + 500000.0, 0.0}});
    for (int n = 1; n <= 7; ++n)
        list.append(ProjectedSystemDef{
            QStringLiteral("AR-POSGAR94-%1").arg(n), QStringLiteral("AR"),
            QStringLiteral("Argentina"),
            QStringLiteral("POSGAR 94 / Argentina Faja %1 (Gauss-Krüger, legado)").arg(n),
            QStringLiteral("POSGAR94 GK Faja %1").arg(n), QString::number(22180 + n),
            QStringLiteral("POSGAR 94"), QStringLiteral("POSGAR94"), CS::wgs84Ellipsoid(),
            TmParams{-90.0, -75.0 + 3.0 * n, 1.0, n * 1000000.0 + 500000.0, 0.0}});
    list.append(ProjectedSystemDef{
        QStringLiteral("CR-CRTM05"), QStringLiteral("CR"), QStringLiteral("Costa Rica"),
        QStringLiteral("CR-SIRGAS / CRTM05"), QStringLiteral("CRTM05"), QStringLiteral("8908"),
        QStringLiteral("CR-SIRGAS"), QStringLiteral("CR05"), CS::wgs84Ellipsoid(),
        TmParams{0.0, -84.0, 0.9999, 500000.0, 0.0}});
    return list;
}

QHash<QString, DatumDef> buildDatumRegistry()
{
    QHash<QString, DatumDef> r;
    auto identity = [&r](const char* key, const Ellipsoid& e, const char* note) {
        DatumDef d;
        d.ellipsoid = e;
        d.identity = true;
        d.note = QString::fromUtf8(note);
        r.insert(QString::fromUtf8(key), d);
    };
    auto helmert = [&r](const char* key, const Ellipsoid& e, double tx, double ty, double tz,
                        double rx, double ry, double rz, double ppm, const char* note) {
        r.insert(QString::fromUtf8(key),
                 DatumDef{e, tx, ty, tz, rx, ry, rz, ppm, false, QString::fromUtf8(note)});
    };
    const Ellipsoid& wgs = CS::wgs84Ellipsoid();
    const Ellipsoid& grs80 = CS::grs80Ellipsoid();
    const Ellipsoid& intl = CS::intl1924Ellipsoid();
    identity("WGS84", wgs, "identity");
    identity("ITRF2014", grs80, "≈ WGS84 (cm)");
    identity("ITRF2008", grs80, "≈ WGS84 (cm)");
    identity("SIRGAS2000", grs80, "EPSG:6618 ≈ WGS84");
    identity("SIRGAS1995", grs80, "≈ WGS84");
    identity("SIRGASCON", grs80, "≈ WGS84");
    identity("MAGNASIRGAS", grs80, "EPSG:6686 ≈ WGS84");
    identity("MAGNASIRGAS2018", grs80, "≈ WGS84");
    identity("SIRGASCHILE2021", grs80, "≈ WGS84");
    identity("SIRGASCHILE2016", grs80, "≈ WGS84");
    identity("SIRGASCHILE2002", grs80, "EPSG:5365 ≈ WGS84");
    identity("SIRGASROU98", grs80, "≈ WGS84");
    identity("SIRGASES20078", grs80, "≈ WGS84");
    identity("REGVEN", grs80, "EPSG:6189 ≈ WGS84");
    identity("MARGEN", grs80, "≈ WGS84");
    identity("POSGAR2007", grs80, "EPSG:5340 ≈ WGS84");
    identity("POSGAR98", grs80, "≈ WGS84");
    identity("POSGAR94", wgs, "≈ WGS84");
    identity("NAD83", grs80, "≈ WGS84 (within 2 m for NAD83(2011))");
    identity("NAD832011", grs80, "≈ WGS84 (cm via ITRF2008)");
    identity("ETRS89", grs80, "≈ WGS84 (within 1 m, drifts ~2.5 cm/yr)");
    identity("GRS1980", grs80, "≈ WGS84");
    identity("CR05", wgs, "EPSG:5365 ≈ WGS84");
    helmert("PSAD56", intl, -279, 175, -379, 0, 0, 0, 0, "EPSG:1208 (Peru)");
    helmert("LACANOA", intl, -273.5, 110.6, -357.9, 0, 0, 0, 0, "EPSG:1516 (Venezuela east)");
    helmert("BOGOTA1975", intl, 307, 304, -318, 0, 0, 0, 0, "EPSG:1125 (Colombia)");
    helmert("CAMPOINCHAUSPE", intl, -148, 136, 90, 0, 0, 0, 0, "EPSG:1127 (Argentina)");
    helmert("CHUA", intl, -134, 229, -29, 0, 0, 0, 0, "EPSG:1131 (Paraguay)");
    helmert("CORREGOALEGRE", intl, -206.05, 168.28, -3.82, 0, 0, 0, 0,
            "EPSG:6194 (Brazil 1970-72)");
    helmert("YACARE", intl, -124.45, 183.74, 44.64, -0.4384, 0.5446, -0.9706, -2.1365,
            "EPSG:5386 (Uruguay)");
    helmert("HITOXVIII1963", intl, 18.38, 192.45, 96.82, 0.056, -0.142, -0.2, -0.0013,
            "EPSG:1529 (Argentina Tierra del Fuego)");
    helmert("SAD69", CS::grs67Ellipsoid(), -67.35, 3.88, -38.22, 0, 0, 0, 0,
            "EPSG:1864 (Brazil official)");
    helmert("SAD6996", CS::grs67Ellipsoid(), -67.35, 3.88, -38.22, 0, 0, 0, 0,
            "EPSG:1864 (Brazil SAD69(96))");
    helmert("NAD27", CS::clarke1866Ellipsoid(), -8, 160, 176, 0, 0, 0, 0, "EPSG:1173 (CONUS)");
    return r;
}

const QHash<QString, DatumDef>& datumRegistry()
{
    static const QHash<QString, DatumDef> registry = buildDatumRegistry();
    return registry;
}

struct HelmertMatrix
{
    double s, rx, ry, rz;
};

HelmertMatrix helmertMatrix(const DatumDef& d)
{
    return HelmertMatrix{1.0 + d.scalePpm * 1e-6, d.rx * kArcSecondToRad, d.ry * kArcSecondToRad,
                         d.rz * kArcSecondToRad};
}

// Datum geocentric → WGS 84 geocentric.
void helmertToWgs84(const DatumDef& d, double& x, double& y, double& z)
{
    const HelmertMatrix m = helmertMatrix(d);
    const double nx = d.tx + m.s * x - m.rz * y + m.ry * z;
    const double ny = d.ty + m.rz * x + m.s * y - m.rx * z;
    const double nz = d.tz - m.ry * x + m.rx * y + m.s * z;
    x = nx;
    y = ny;
    z = nz;
}

// WGS 84 geocentric → datum geocentric: the exact inverse of helmertToWgs84, by the inverse
// matrix rather than by flipping the signs of the small angles. False when the matrix is
// singular (no registry entry comes near that).
bool helmertFromWgs84(const DatumDef& d, double& x, double& y, double& z)
{
    const HelmertMatrix m = helmertMatrix(d);
    const double s = m.s, rx = m.rx, ry = m.ry, rz = m.rz;
    const double det = s * (s * s + rx * rx + ry * ry + rz * rz);
    if (!(std::abs(det) > 1e-18))
        return false;
    const double bx = x - d.tx;
    const double by = y - d.ty;
    const double bz = z - d.tz;
    // Adjugate of [[s, −rz, ry], [rz, s, −rx], [−ry, rx, s]].
    const double i00 = s * s + rx * rx, i01 = s * rz + rx * ry, i02 = rx * rz - s * ry;
    const double i10 = rx * ry - s * rz, i11 = s * s + ry * ry, i12 = s * rx + ry * rz;
    const double i20 = s * ry + rx * rz, i21 = ry * rz - s * rx, i22 = s * s + rz * rz;
    x = (i00 * bx + i01 * by + i02 * bz) / det;
    y = (i10 * bx + i11 * by + i12 * bz) / det;
    z = (i20 * bx + i21 * by + i22 * bz) / det;
    return true;
}

// Geodetic on the datum's ellipsoid → geodetic on WGS 84 (heights 0 and discarded).
void datumLatLonToWgs84(const DatumDef& d, double& lat, double& lon)
{
    double x = 0, y = 0, z = 0, h = 0;
    CS::latLonToCartesian(lat, lon, 0.0, d.ellipsoid.a, d.ellipsoid.f, x, y, z);
    helmertToWgs84(d, x, y, z);
    const Ellipsoid& w = CS::wgs84Ellipsoid();
    CS::cartesianToLatLon(x, y, z, w.a, w.f, lat, lon, h);
}

bool wgs84LatLonToDatum(const DatumDef& d, double& lat, double& lon)
{
    double x = 0, y = 0, z = 0, h = 0;
    const Ellipsoid& w = CS::wgs84Ellipsoid();
    CS::latLonToCartesian(lat, lon, 0.0, w.a, w.f, x, y, z);
    if (!helmertFromWgs84(d, x, y, z))
        return false;
    CS::cartesianToLatLon(x, y, z, d.ellipsoid.a, d.ellipsoid.f, lat, lon, h);
    return true;
}

char hemisphereLetter(const CoordSystemParams& params)
{
    const QChar h = params.upperHemisphere();
    return h.unicode() < 128 ? static_cast<char>(h.unicode()) : '?';
}

bool isGeographicPlace(double lat, double lon)
{
    return std::isfinite(lat) && std::isfinite(lon) && std::abs(lat) <= 90.0 &&
           std::abs(lon) <= 180.0;
}

// Steps common to both directions: output pointers, support level, warning text.
bool prepare(const CoordSystemParams& params, const void* out1, const void* out2,
             ProjectedCrsTransformService::DatumSupportLevel* level, QString* warning)
{
    if (!out1 || !out2)
        return false;
    const auto lv = ProjectedCrsTransformService::supportsDatum(params);
    if (level)
        *level = lv;
    if (warning)
        *warning = lv == ProjectedCrsTransformService::DatumSupportLevel::ApproximateAsWgs84
                       ? ProjectedCrsTransformService::warningForUnsupportedDatum(params)
                       : QString();
    return lv != ProjectedCrsTransformService::DatumSupportLevel::Unsupported;
}

} // namespace

const QList<ProjectedSystemDef>& ProjectedCrsTransformService::projectedSystemRegistry()
{
    static const QList<ProjectedSystemDef> list = buildProjectedSystems();
    return list;
}

const ProjectedSystemDef* ProjectedCrsTransformService::findProjectedSystemDef(const QString& id)
{
    if (id.isEmpty())
        return nullptr;
    for (const ProjectedSystemDef& def : projectedSystemRegistry())
        if (def.id == id)
            return &def;
    return nullptr;
}

std::optional<ProjectedSystemDef>
ProjectedCrsTransformService::findProjectedSystem(const QString& id)
{
    if (const ProjectedSystemDef* def = findProjectedSystemDef(id))
        return *def;
    return std::nullopt;
}

const DatumDef* ProjectedCrsTransformService::findDatum(const QString& datumId)
{
    const auto& r = datumRegistry();
    const auto it = r.constFind(datumId);
    return it == r.constEnd() ? nullptr : &it.value();
}

int ProjectedCrsTransformService::datumRegistrySize()
{
    return int(datumRegistry().size());
}

ProjectedCrsTransformService::DatumSupportLevel
ProjectedCrsTransformService::supportsDatum(const CoordSystemParams& params)
{
    if (params.isLocal())
        return DatumSupportLevel::Unsupported;
    if (params.isCustomProjectedSystem())
        return findProjectedSystemDef(params.projected_system_id) ? DatumSupportLevel::Supported
                                                                  : DatumSupportLevel::Unsupported;
    if (!params.isValid())
        return DatumSupportLevel::Unsupported;
    const QString id = params.normalizedDatumId();
    if (findDatum(id))
        return DatumSupportLevel::Supported;
    if (id == QLatin1String("CLARKE1866") || id == QLatin1String("INTERNATIONAL1924"))
        return DatumSupportLevel::ApproximateAsWgs84;
    return DatumSupportLevel::Unsupported;
}

QString ProjectedCrsTransformService::warningForUnsupportedDatum(const CoordSystemParams& params)
{
    return tr("El datum %1 no tiene parámetros de transformación a WGS 84 disponibles; el "
              "resultado se emitirá interpretando las coordenadas como WGS 84 (puede haber "
              "desplazamientos de varios metros).")
        .arg(params.resolvedDatumLabel());
}

QString ProjectedCrsTransformService::supportMessage(const CoordSystemParams& params)
{
    if (params.isLocal())
        return tr("El sistema local no tiene una transformación geográfica definida.");
    switch (supportsDatum(params)) {
    case DatumSupportLevel::ApproximateAsWgs84:
        return warningForUnsupportedDatum(params);
    case DatumSupportLevel::Unsupported:
        return tr("El datum %1 no tiene soporte de reproyección.").arg(params.resolvedDatumLabel());
    case DatumSupportLevel::Supported:
        break;
    }
    return QString();
}

bool ProjectedCrsTransformService::projectUtmToGeographic(const CoordSystemParams& params,
                                                          double easting, double northing,
                                                          double* latitude, double* longitude,
                                                          DatumSupportLevel* level,
                                                          QString* warning)
{
    if (!prepare(params, latitude, longitude, level, warning))
        return false;
    // Non-finite grid values would come back from the projection as (0, 0), a real place in
    // the Gulf of Guinea; refuse them instead.
    if (!std::isfinite(easting) || !std::isfinite(northing))
        return false;
    double lat = 0.0;
    double lon = 0.0;
    const DatumDef* datum = nullptr;
    if (params.isCustomProjectedSystem()) {
        const ProjectedSystemDef* sys = findProjectedSystemDef(params.projected_system_id);
        if (!sys)
            return false;
        if (!GeodeticMeasure::gridToGeographic(nationalGrid(*sys), easting, northing, lat, lon))
            return false;
        datum = findDatum(sys->datumId);
    } else {
        datum = findDatum(params.normalizedDatumId());
        const Ellipsoid& e = datum ? datum->ellipsoid : CS::wgs84Ellipsoid();
        CS::utmToLatLon(easting, northing, params.zone, hemisphereLetter(params), e, lat, lon);
    }
    if (datum && !datum->identity)
        datumLatLonToWgs84(*datum, lat, lon);
    if (!isGeographicPlace(lat, lon))
        return false;
    *latitude = lat;
    *longitude = lon;
    return true;
}

bool ProjectedCrsTransformService::geographicToProjectUtm(const CoordSystemParams& params,
                                                          double latitude, double longitude,
                                                          double* easting, double* northing,
                                                          DatumSupportLevel* level,
                                                          QString* warning)
{
    if (!prepare(params, easting, northing, level, warning))
        return false;
    // Out-of-range input would come back from the projection as made-up grid values.
    if (!isGeographicPlace(latitude, longitude))
        return false;
    double lat = latitude;
    double lon = longitude;
    double e = 0.0;
    double n = 0.0;
    if (params.isCustomProjectedSystem()) {
        const ProjectedSystemDef* sys = findProjectedSystemDef(params.projected_system_id);
        if (!sys)
            return false;
        const DatumDef* datum = findDatum(sys->datumId);
        if (datum && !datum->identity && !wgs84LatLonToDatum(*datum, lat, lon))
            return false;
        if (!isGeographicPlace(lat, lon))
            return false;
        if (!GeodeticMeasure::geographicToGrid(nationalGrid(*sys), lat, lon, e, n))
            return false;
    } else {
        const DatumDef* datum = findDatum(params.normalizedDatumId());
        if (datum && !datum->identity && !wgs84LatLonToDatum(*datum, lat, lon))
            return false;
        if (!isGeographicPlace(lat, lon))
            return false;
        const Ellipsoid& ell = datum ? datum->ellipsoid : CS::wgs84Ellipsoid();
        CS::latLonToUtm(lat, lon, params.zone, ell, e, n);
        // latLonToUtm picks the false northing from the sign of the latitude; the project's
        // grid continues across the equator in its own hemisphere.
        const QChar h = params.upperHemisphere();
        if (lat >= 0.0 && h == QLatin1Char('S'))
            n += 10000000.0;
        else if (lat < 0.0 && h == QLatin1Char('N'))
            n -= 10000000.0;
    }
    if (!std::isfinite(e) || !std::isfinite(n))
        return false;
    *easting = e;
    *northing = n;
    return true;
}

} // namespace Corva
