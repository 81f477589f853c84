#include "geo/coordinatetransformer.h"

#include "geo/coordinatesystem.h"
#include "geo/coordsystemparams.h"
#include "geo/projectedcrstransformservice.h"

#include <cmath>

namespace Corva {

CoordSystemParams coordSystemParamsFor(const GeographicReference& ref)
{
    CoordSystemParams p;
    p.coordinate_mode = QStringLiteral("utm");
    p.zone = ref.zone;
    p.hemisphere = ref.hemisphere;
    p.datum = ref.datum == QLatin1String("PSAD56") ? Datum::PSAD56 : Datum::WGS84;
    p.datum_label = ref.datum;
    p.projected_system_id.clear();
    return p;
}

namespace {

void zero(double* a, double* b)
{
    if (a)
        *a = 0.0;
    if (b)
        *b = 0.0;
}

} // namespace

GeographicReference CoordinateTransformer::createFromUtm(double easting, double northing, int zone,
                                                         QChar hemisphere, const QString& datum)
{
    GeographicReference ref;
    ref.easting = easting;
    ref.northing = northing;
    ref.zone = zone;
    ref.hemisphere = hemisphere;
    ref.datum = datum;
    const QChar up = hemisphere.toUpper();
    const char h = up.unicode() < 128 ? char(up.unicode()) : '?';
    double e = easting;
    double n = northing;
    if (datum == QLatin1String("PSAD56"))
        CoordinateSystem::transformPSAD56toWGS84(easting, northing, zone, h, e, n);
    CoordinateSystem::utmToLatLonWGS84(e, n, zone, h, ref.latitude, ref.longitude);
    return ref;
}

int CoordinateTransformer::estimateUtmZone(double longitude)
{
    const double z = (longitude + 180.0) / 6.0;
    // A value outside the int range cannot be truncated; no real longitude gets there.
    if (!(std::abs(z) < 1e9))
        return 0;
    return static_cast<int>(z) + 1;
}

void CoordinateTransformer::localToGeographic(double easting, double northing, double* latitude,
                                              double* longitude) const
{
    if (!latitude || !longitude || !valid) {
        zero(latitude, longitude);
        return;
    }
    if (!ProjectedCrsTransformService::projectUtmToGeographic(coordSystemParamsFor(reference), easting,
                                                              northing, latitude, longitude))
        zero(latitude, longitude);
}

void CoordinateTransformer::geographicToLocal(double latitude, double longitude, double* easting,
                                              double* northing) const
{
    if (!easting || !northing || !valid) {
        zero(easting, northing);
        return;
    }
    if (!ProjectedCrsTransformService::geographicToProjectUtm(coordSystemParamsFor(reference), latitude,
                                                              longitude, easting, northing))
        zero(easting, northing);
}

} // namespace Corva
