#include "cad/edit/modeleditservice.h"

#include "app/appconfig.h"
#include "geo/activemeasure.h"
#include "geo/geodeticmeasure.h"
#include "geo/measurecontext.h"
#include "model/entities/dxfhatch.h"
#include "model/entities/dxfleader.h"
#include "model/entities/modelhatch.h"
#include "model/entities/modelleader.h"
#include "model/lot/annotation/lotannotationediting.h"
#include "model/project/project.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

QList<int> cleaned(QList<int> indices)
{
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    return indices;
}

template <typename List, typename Fn>
int forValid(List& list, const QList<int>& indices, bool apply, Fn&& fn)
{
    int count = 0;
    for (int index : cleaned(indices)) {
        if (index < 0 || index >= list.size()) {
            continue;
        }
        if (!apply) {
            ++count;
        } else if (fn(list[index])) {
            ++count;
        }
    }
    return count;
}

void translate(Vec3& p, double dx, double dy)
{
    p.x += dx;
    p.y += dy;
}

} // namespace

namespace ModelEditService {

ModelEditResult moveSelection(Project& project, const ModelEditSelection& selection, double dx,
                              double dy)
{
    ModelEditResult result;
    if (!std::isfinite(dx) || !std::isfinite(dy)) {
        return result;
    }
    const bool apply = std::max(std::abs(dx), std::abs(dy)) >= 1e-12;
    const QTransform shift = QTransform::fromTranslate(dx, dy);

    result.count += forValid(project.poligonos_data, selection.lots, apply, [&](Lot& lot) {
        QList<Vertex> ring = lot.vertices;
        for (Vertex& v : ring) {
            translate(v.pos, dx, dy);
            v.pos_pre_conversion.reset();
        }
        // A lot whose manual label placements cannot follow keeps its ring (moving it alone
        // would leave its labels behind) and is not counted as moved.
        if (!LotAnnotationEditing::transform(lot, ring, shift)) {
            return false;
        }
        lot.metrics_dirty = true;
        return true;
    });
    result.count += forValid(project.lineas_data, selection.baseGeometries, apply,
                             [&](LineData& line) {
        if (!line.leader.isEmpty()) {
            line.leader = DxfLeader::transformed(ModelLeader::data(line), shift);
        }
        if (!line.hatch.isEmpty()) {
            line.hatch = DxfHatch::transformed(ModelHatch::data(line), shift);
        }
        for (Vertex& v : line.vertices) {
            translate(v.pos, dx, dy);
            v.pos_pre_conversion.reset();
        }
        return true;
    });
    result.count += forValid(project.polylines_data, selection.polylines, apply,
                             [&](PolylineData& polyline) {
        for (Vec3& p : polyline.points) {
            translate(p, dx, dy);
        }
        return true;
    });
    result.count += forValid(project.puntos_topograficos, selection.surveyPoints, apply,
                             [&](SurveyPoint& point) {
        translate(point.pos, dx, dy);
        refreshMovedSurveyPoint(project, point);
        return true;
    });
    result.count += forValid(project.textos_cad_data, selection.texts, apply,
                             [&](TextData& text) {
        translate(text.pos, dx, dy);
        return true;
    });
    result.count += forValid(project.cotas_data, selection.dimensions, apply,
                             [&](DimensionData& dimension) {
        translate(dimension.start, dx, dy);
        translate(dimension.end, dx, dy);
        if (dimension.has_text_position) {
            translate(dimension.text_position, dx, dy);
        }
        return true;
    });
    result.count += forValid(project.support_point_callouts_data,
                             selection.supportPointCallouts, apply,
                             [&](SupportPointCallout& callout) {
        translate(callout.point, dx, dy);
        translate(callout.label_pos, dx, dy);
        return true;
    });
    result.changed = apply && result.count > 0;
    return result;
}

} // namespace ModelEditService

bool updateSurveyPointGeographicFromProject(const Project& project, SurveyPoint& point, bool force)
{
    if (!point.has_geographic && !force) {
        return false;
    }
    const CoordSystemParams& params = project.coordinate_system_params;
    if (!params.isValid() || params.isLocal()) {
        return false;
    }
    const MeasureContext context = MeasureContext::forCoordSystem(params, MeasureMode::Geodesic);
    if (!context.usable) {
        return false;
    }
    double latitude = 0.0;
    double longitude = 0.0;
    if (!GeodeticMeasure::gridToGeographic(context.projection, point.pos.x, point.pos.y, latitude,
                                           longitude)) {
        return false;
    }
    point.lat = latitude;
    point.lon = longitude;
    point.has_geographic = true;
    return true;
}

bool isGeneratedPpkPppSurveyPoint(const SurveyPoint& point)
{
    const QString origin = point.origin_type.trimmed().toLower();
    return origin.startsWith(QLatin1String("ppk")) || origin.startsWith(QLatin1String("ppp"));
}

SurveyCsvSchema surveyCsvSchemaForPoint(const Project& project, const SurveyPoint& point)
{
    SurveyCsvSchema schema = project.surveyCsvSchemaForLayer(point.layer);
    if (schema.column_order.isEmpty() && !isGeneratedPpkPppSurveyPoint(point)) {
        schema = project.puntos_csv_schema;
    }
    return schema;
}

void updateSurveyPointUtmTextFields(SurveyPoint& point, const SurveyCsvSchema& schema)
{
    const auto write = [&point](const QString& header, double value) {
        const QString key = header.trimmed();
        if (key.isEmpty() || !point.extra.contains(key) || !std::isfinite(value)) {
            return;
        }
        const QString old = point.extra.value(key).trimmed();
        const qsizetype dot = old.indexOf(QLatin1Char('.'));
        const int decimals = dot < 0 ? 3 : int(old.size() - dot - 1);
        point.extra.insert(key, QString::number(value, 'f', std::clamp(decimals, 0, 12)));
    };
    write(schema.east_header, point.pos.x);
    write(schema.north_header, point.pos.y);
    write(schema.z_header, point.pos.z);
}

void refreshMovedSurveyPoint(const Project& project, SurveyPoint& point)
{
    const SurveyCsvSchema schema = surveyCsvSchemaForPoint(project, point);
    const QString lat = point.geoLatHeader.isEmpty() ? schema.lat_header : point.geoLatHeader;
    const QString lon = point.geoLonHeader.isEmpty() ? schema.lon_header : point.geoLonHeader;
    updateSurveyPointGeographicFromProject(project, point, !lat.isEmpty() && !lon.isEmpty());
    updateSurveyPointUtmTextFields(point, schema);
}

double lotPerimeterForReportDisplay(const Lot& lot)
{
    return ActiveMeasure::roundedPerimeter(
        lot.vertices, AppConfig::instance()->formatConfig().decimales_distancia);
}

} // namespace Corva
