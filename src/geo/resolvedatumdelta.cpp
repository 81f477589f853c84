#include "geo/resolvedatumdelta.h"

#include "geo/coordinatesystem.h"
#include "geo/datumtokens.h"

#include <QCoreApplication>

#include <cmath>

namespace Corva {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("DatumDelta", text);
}

bool zoneOfPeru(int zone)
{
    return zone >= 17 && zone <= 19;
}

bool hemisphereNorS(const CoordSystemParams& p)
{
    const QChar h = p.upperHemisphere();
    return h == QLatin1Char('N') || h == QLatin1Char('S');
}

} // namespace

bool helmertDeltaAtPoint(const CoordSystemParams& params, double easting, double northing,
                         double* deltaE, double* deltaN)
{
    if (!deltaE || !deltaN || !params.canConvertDatum())
        return false;
    if (!std::isfinite(easting) || !std::isfinite(northing))
        return false;
    const bool psad = params.normalizedDatumId() == QLatin1String("PSAD56");
    const char h = params.upperHemisphere() == QLatin1Char('N') ? 'N' : 'S';
    double e = 0.0;
    double n = 0.0;
    if (psad)
        CoordinateSystem::transformPSAD56toWGS84(easting, northing, params.zone, h, e, n);
    else
        CoordinateSystem::transformWGS84toPSAD56(easting, northing, params.zone, h, e, n);
    const double de = e - easting;
    const double dn = n - northing;
    if (!std::isfinite(de) || !std::isfinite(dn))
        return false;
    *deltaE = de;
    *deltaN = dn;
    return true;
}

DatumDelta resolveDatumDelta(const CoordSystemParams& params, const QList<Vec3>& vertices,
                             const std::optional<DatumPivot>& pivot, double storedE, double storedN)
{
    DatumDelta d;
    d.from_datum = params.normalizedDatumId();
    d.to_datum = alternativeDatumTokenFor(d.from_datum);
    d.from_label = datumDisplayLabelForToken(d.from_datum);
    d.to_label = datumDisplayLabelForToken(d.to_datum);

    if (params.isLocal()) {
        d.reason = tr("Sistema local: no hay datum alterno");
        return d;
    }
    if (!params.canConvertDatum()) {
        d.to_datum.clear();
        d.to_label.clear();
        if (params.isCustomProjectedSystem())
            d.reason = tr("El sistema proyectado %1 no usa la conversión UTM WGS 84 ↔ PSAD 56")
                           .arg(params.projected_system_id);
        else if (!hemisphereNorS(params))
            d.reason = tr("Hemisferio UTM inválido: %1").arg(params.hemisphere);
        else if (!zoneOfPeru(params.zone))
            d.reason = tr("La conversión WGS 84 ↔ PSAD 56 solo está disponible en zonas UTM 17, 18 "
                          "y 19 (zona actual: %1)")
                           .arg(params.zone);
        else
            d.reason = tr("Datum %1 sin conversión disponible").arg(params.resolvedDatumLabel());
        return d;
    }
    if (!std::isfinite(storedE) || !std::isfinite(storedN)) {
        d.reason = tr("El delta de conversión guardado contiene valores no finitos");
        return d;
    }
    if (std::abs(storedE) > 1e-9 || std::abs(storedN) > 1e-9) {
        d.available = true;
        d.source = DatumDeltaSource::Stored;
        d.delta_e = -storedE;
        d.delta_n = -storedN;
        if (pivot && pivot->isValid())
            d.reason =
                tr("El proyecto ya fue convertido; el pivote manual no se usa (el alterno es "
                   "la inversa exacta de esa conversión)");
        return d;
    }
    if (pivot && pivot->isValid()) {
        if (pivot->appliesTo(params)) {
            d.available = true;
            d.source = DatumDeltaSource::Manual;
            d.delta_e = pivot->target_e - pivot->ref_e;
            d.delta_n = pivot->target_n - pivot->ref_n;
            d.pivot_e = pivot->ref_e;
            d.pivot_n = pivot->ref_n;
            d.pivot_lot = pivot->lot_display_name;
            d.pivot_vertex = pivot->vertex_id;
            return d;
        }
        d.reason = tr("El pivote manual fue definido para %1 zona %2 %3 y el proyecto está en %4 "
                      "zona %5 %6: se usa Helmert")
                       .arg(datumDisplayLabelForToken(pivot->from_datum))
                       .arg(pivot->zone)
                       .arg(QString(pivot->hemisphere.toUpper()), d.from_label)
                       .arg(params.zone)
                       .arg(QString(params.upperHemisphere()));
    }
    double ce = 500000.0;
    double cn = 8500000.0;
    if (!vertices.isEmpty()) {
        double se = 0.0;
        double sn = 0.0;
        for (const Vec3& v : vertices) {
            if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
                d.reason = tr("No se pudo resolver el datum alterno: hay vértices con coordenadas "
                              "no finitas");
                return d;
            }
            se += v.x;
            sn += v.y;
        }
        ce = se / double(vertices.size());
        cn = sn / double(vertices.size());
    }
    double de = 0.0;
    double dn = 0.0;
    if (!helmertDeltaAtPoint(params, ce, cn, &de, &dn)) {
        d.reason = tr("No se pudo calcular un desplazamiento de datum finito para el proyecto");
        return d;
    }
    d.available = true;
    d.source = DatumDeltaSource::Helmert;
    d.delta_e = de;
    d.delta_n = dn;
    d.pivot_e = ce;
    d.pivot_n = cn;
    return d;
}

} // namespace Corva
