// The project's coordinate system and the placement of documented support points in the
// project grid.

#include "geo/coordinatesystem.h"
#include "geo/resolvedatumdelta.h"
#include "model/project/geodeticprojectedcrs.h"
#include "model/measure/lotmeasure.h"
#include "model/project/project.h"

#include <QRegularExpression>

#include <cmath>

namespace Corva {

namespace {

bool sameSystem(const CoordSystemParams& a, const CoordSystemParams& b)
{
    return a.isLocal() == b.isLocal() && a.zone == b.zone &&
           a.hemisphere.toUpper() == b.hemisphere.toUpper() &&
           a.normalizedDatumId() == b.normalizedDatumId() &&
           QString::compare(a.projected_system_id.trimmed(), b.projected_system_id.trimmed(),
                            Qt::CaseInsensitive) == 0;
}

// Points made by the program's own GNSS processing name only their datum ("WGS84"); they are
// in the project's zone when their geographic and projected coordinates agree there.
bool inferLegacyInternalGeodeticCrs(const GeodeticSupportPointData& point,
                                    const CoordSystemParams& system,
                                    ParsedGeodeticProjectedCrs& result)
{
    const QString source = point.source_type.trimmed().toLower();
    if (source != QLatin1String("gnss_base") && source != QLatin1String("gnss_header")) {
        return false;
    }
    QString datum = point.coordinate_system_name.trimmed().toUpper();
    datum.remove(QRegularExpression(QStringLiteral("[^A-Z0-9]")));
    if (datum != QLatin1String("PSAD56") && datum != QLatin1String("WGS84")) {
        return false;
    }
    const QChar hemisphere = system.hemisphere.toUpper();
    if (system.zone < 1 || system.zone > 60 ||
        (hemisphere != QLatin1Char('N') && hemisphere != QLatin1Char('S'))) {
        return false;
    }
    if (!point.has_geographic || !std::isfinite(point.latitude) ||
        !std::isfinite(point.longitude) || std::fabs(point.latitude) > 90.0 ||
        std::fabs(point.longitude) > 180.0) {
        return false;
    }
    double latitude = 0.0;
    double longitude = 0.0;
    const char h = hemisphere.toLatin1();
    if (datum == QLatin1String("PSAD56")) {
        CoordinateSystem::utmToLatLonPSAD56(point.projected.x, point.projected.y, system.zone, h,
                                            latitude, longitude);
    } else {
        CoordinateSystem::utmToLatLonWGS84(point.projected.x, point.projected.y, system.zone, h,
                                           latitude, longitude);
    }
    // 2e-5 degrees is about 2 m: the agreement of a header's approximate position with its own
    // projected form, far below the 6° that separates zones.
    constexpr double kAgreementDeg = 2e-5;
    if (!std::isfinite(latitude) || !std::isfinite(longitude) ||
        std::fabs(latitude - point.latitude) > kAgreementDeg ||
        std::fabs(longitude - point.longitude) > kAgreementDeg) {
        return false;
    }
    result = ParsedGeodeticProjectedCrs();
    result.ok = true;
    result.datum = datum;
    result.zone = system.zone;
    result.hemisphere = hemisphere;
    return true;
}

} // namespace

void Project::setCoordSystem(const CoordSystemParams& params)
{
    const bool same = sameSystem(coordinate_system_params, params);
    coordinate_system_params = params;
    if (!same) {
        datum_delta_e = 0.0;
        datum_delta_n = 0.0;
    }
}

DatumDelta Project::resolveDatumDelta() const
{
    return ::Corva::resolveDatumDelta(coordinate_system_params,
                                      collectAllLotVertices(poligonos_data), datum_pivot,
                                      datum_delta_e, datum_delta_n);
}

bool Project::resolveGeodeticSupportPointForCanvas(const GeodeticSupportPointData& point,
                                                   Vec3* position, QString* error,
                                                   bool* deltaApplied) const
{
    if (error) {
        error->clear();
    }
    if (deltaApplied) {
        *deltaApplied = false;
    }
    const auto fail = [error](const QString& message) {
        if (error) {
            *error = message;
        }
        return false;
    };

    if (!position) {
        return fail(QStringLiteral("No se indicó dónde devolver la coordenada resuelta."));
    }
    if (!point.isUsableForCanvasPoint()) {
        return fail(
            QStringLiteral("El punto documental no tiene coordenadas proyectadas E/N válidas."));
    }
    const CoordSystemParams& system = coordinate_system_params;
    if (system.isLocal() || system.isCustomProjectedSystem()) {
        return fail(QStringLiteral("El proyecto no usa una zona UTM WGS 84/PSAD 56 compatible."));
    }
    const QString projectDatum = system.normalizedDatumId();
    if (projectDatum != QLatin1String("WGS84") && projectDatum != QLatin1String("PSAD56")) {
        return fail(QStringLiteral(
            "El datum actual del proyecto no admite esta materialización automática."));
    }
    const QChar projectHemisphere = system.hemisphere.toUpper();
    if (system.zone < 1 || system.zone > 60 ||
        (projectHemisphere != QLatin1Char('N') && projectHemisphere != QLatin1Char('S'))) {
        return fail(QStringLiteral("La zona o el hemisferio del proyecto no son válidos."));
    }

    ParsedGeodeticProjectedCrs crs = parseGeodeticProjectedCrs(point.coordinate_system_name);
    if (!crs.ok) {
        ParsedGeodeticProjectedCrs inferred;
        if (!inferLegacyInternalGeodeticCrs(point, system, inferred)) {
            return fail(crs.error);
        }
        crs = inferred;
    }
    if (crs.zone != system.zone) {
        return fail(QStringLiteral("El punto está en UTM %1 y el proyecto en UTM %2; no se puede "
                                   "usar un Δ de datum entre zonas.")
                        .arg(crs.zone)
                        .arg(system.zone));
    }
    if (crs.hemisphere != projectHemisphere) {
        return fail(QStringLiteral("El hemisferio del punto (%1) no coincide con el del proyecto "
                                   "(%2).")
                        .arg(crs.hemisphere)
                        .arg(projectHemisphere));
    }

    double height = point.projected.z;
    if (point.has_ellipsoidal_height) {
        height = point.ellipsoidal_height;
    } else if (point.has_orthometric_height) {
        height = point.orthometric_height;
    }

    if (crs.datum == projectDatum) {
        *position = Vec3{point.projected.x, point.projected.y, height};
        return true;
    }

    const DatumDelta delta = resolveDatumDelta();
    if (!delta.available) {
        const QString reason = delta.reason.trimmed();
        return fail(reason.isEmpty() ? QStringLiteral("El proyecto no dispone de un Δ de datum "
                                                      "único para esta conversión.")
                                     : delta.reason);
    }
    if (delta.from_datum != projectDatum || delta.to_datum != crs.datum) {
        return fail(
            QStringLiteral("La dirección del Δ del proyecto no coincide con el datum documental."));
    }
    // The delta takes project coordinates to the point's datum; the point goes the other way.
    const double east = point.projected.x - delta.delta_e;
    const double north = point.projected.y - delta.delta_n;
    if (!std::isfinite(east) || !std::isfinite(north)) {
        return fail(
            QStringLiteral("La conversión produjo coordenadas no finitas y fue descartada."));
    }
    *position = Vec3{east, north, height};
    if (deltaApplied) {
        *deltaApplied = true;
    }
    return true;
}

} // namespace Corva
