// The project's coordinate system and the placement of documented support points in the
// project grid.

#include "geo/coordinatesystem.h"
#include "model/geodeticprojectedcrs.h"
#include "model/project.h"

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

} // namespace Corva
