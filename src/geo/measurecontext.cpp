#include "geo/measurecontext.h"

#include "geo/projectedcrstransformservice.h"
#include "geo/utmscalefactorcalculator.h"

#include <QCoreApplication>

namespace Corva {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("MeasureContext", text);
}

} // namespace

MeasureContext MeasureContext::forCoordSystem(const CoordSystemParams& params, MeasureMode mode)
{
    MeasureContext ctx;
    ctx.mode = mode;
    if (params.isLocal()) {
        ctx.unusable_reason = tr("El proyecto está en un sistema local: no hay proyección con la "
                                 "que medir sobre el elipsoide.");
        return ctx;
    }
    if (params.isCustomProjectedSystem()) {
        const ProjectedSystemDef* sys =
            ProjectedCrsTransformService::findProjectedSystemDef(params.projected_system_id);
        if (!sys) {
            ctx.unusable_reason = tr("El sistema proyectado «%1» no está en el catálogo.")
                                      .arg(params.projected_system_id);
            return ctx;
        }
        ctx.projection.ellipsoid = sys->ellipsoid;
        ctx.projection.tm = sys->tm;
        Ellipsoid ignored;
        QString name;
        ctx.ellipsoid_name = UtmScaleFactorCalculator::ellipsoidForDatum(params, ignored, name)
                                 ? name
                                 : sys->datumLabel;
    } else {
        if (params.zone < 1 || params.zone > 60) {
            ctx.unusable_reason = tr("La zona UTM del proyecto no es válida.");
            return ctx;
        }
        Ellipsoid ellipsoid;
        QString name;
        QString error;
        if (!UtmScaleFactorCalculator::ellipsoidForDatum(params, ellipsoid, name, &error)) {
            ctx.unusable_reason = error.isEmpty()
                                      ? tr("El datum del proyecto no tiene un elipsoide conocido.")
                                      : error;
            return ctx;
        }
        const char h = params.upperHemisphere() == QLatin1Char('N') ? 'N' : 'S';
        ctx.projection = GeodeticMeasure::utmProjection(ellipsoid, params.zone, h);
        ctx.ellipsoid_name = name;
    }
    if (ctx.projection.isValid())
        ctx.usable = true;
    else
        ctx.unusable_reason = tr("Los parámetros de la proyección del proyecto no son válidos.");
    return ctx;
}

QJsonObject MeasureContext::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("mode"),
             mode == MeasureMode::Geodesic ? QStringLiteral("geodesic") : QStringLiteral("planar"));
    o.insert(QStringLiteral("usable"), usable);
    o.insert(QStringLiteral("ellipsoid_name"), ellipsoid_name);
    o.insert(QStringLiteral("edge_model"),
             edge_model == GeodeticMeasure::EdgeModel::GeodesicBetweenVertices
                 ? QStringLiteral("geodesic_between_vertices")
                 : QStringLiteral("shape_preserving"));
    if (usable) {
        o.insert(QStringLiteral("ellipsoid"),
                 QJsonObject{{QStringLiteral("a"), projection.ellipsoid.a},
                             {QStringLiteral("f"), projection.ellipsoid.f}});
        o.insert(QStringLiteral("tm"),
                 QJsonObject{{QStringLiteral("lat0"), projection.tm.latitudeOfOrigin},
                             {QStringLiteral("lon0"), projection.tm.centralMeridian},
                             {QStringLiteral("k0"), projection.tm.scaleFactor},
                             {QStringLiteral("false_e"), projection.tm.falseEasting},
                             {QStringLiteral("false_n"), projection.tm.falseNorthing}});
    } else if (!unusable_reason.isEmpty()) {
        o.insert(QStringLiteral("unusable_reason"), unusable_reason);
    }
    return o;
}

MeasureContext MeasureContext::fromJson(const QJsonObject& json)
{
    MeasureContext ctx;
    ctx.mode = json.value(QStringLiteral("mode"))
                           .toString()
                           .trimmed()
                           .compare(QLatin1String("geodesic"), Qt::CaseInsensitive) == 0
                   ? MeasureMode::Geodesic
                   : MeasureMode::Planar;
    ctx.ellipsoid_name = json.value(QStringLiteral("ellipsoid_name")).toString();
    ctx.unusable_reason = json.value(QStringLiteral("unusable_reason")).toString();
    ctx.edge_model = json.value(QStringLiteral("edge_model")).toString() ==
                             QLatin1String("geodesic_between_vertices")
                         ? GeodeticMeasure::EdgeModel::GeodesicBetweenVertices
                         : GeodeticMeasure::EdgeModel::ShapePreserving;
    const QJsonObject ell = json.value(QStringLiteral("ellipsoid")).toObject();
    const QJsonObject tm = json.value(QStringLiteral("tm")).toObject();
    if (json.value(QStringLiteral("usable")).toBool(false) && !ell.isEmpty() && !tm.isEmpty()) {
        GeodeticMeasure::Projection p;
        p.ellipsoid.a = ell.value(QStringLiteral("a")).toDouble(0.0);
        p.ellipsoid.f = ell.value(QStringLiteral("f")).toDouble(0.0);
        p.tm.latitudeOfOrigin = tm.value(QStringLiteral("lat0")).toDouble(0.0);
        p.tm.centralMeridian = tm.value(QStringLiteral("lon0")).toDouble(0.0);
        p.tm.scaleFactor = tm.value(QStringLiteral("k0")).toDouble(0.0);
        p.tm.falseEasting = tm.value(QStringLiteral("false_e")).toDouble(0.0);
        p.tm.falseNorthing = tm.value(QStringLiteral("false_n")).toDouble(0.0);
        ctx.projection = p;
        ctx.usable = p.isValid();
    }
    return ctx;
}

} // namespace Corva
