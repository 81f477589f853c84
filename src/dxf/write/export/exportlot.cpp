#include "dxf/write/export/exportlot.h"

#include "dxf/write/dxfgeometry.h"
#include "dxf/write/export/exportgeometry.h"
#include "dxf/write/export/exportjsonreaders.h"
#include "geo/injectedmeasure.h"
#include "model/file/jsonfieldreaders.h"
#include "model/lot/annotation/lotannotationjson.h"

#include <QJsonArray>

#include <cmath>

namespace {

using Corva::FileRead::integer;

QString text(const QJsonObject& o, const char* key) { return Corva::FileRead::string(o, QLatin1StringView(key)); }

std::optional<double> numberOf(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1StringView(key));
    if (!v.isDouble())
        return std::nullopt;
    return v.toDouble();
}

std::optional<bool> boolOf(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1StringView(key));
    if (!v.isBool())
        return std::nullopt;
    return v.toBool();
}

// Present as a number: v when finite and above the floor, else the floor (or `fallback`).
std::optional<double> floored(const QJsonObject& o, const char* key, double floor, bool strictlyAbove = true)
{
    const auto v = numberOf(o, key);
    if (!v)
        return std::nullopt;
    const bool ok = std::isfinite(*v) && (strictlyAbove ? *v > floor : *v >= floor);
    return ok ? *v : floor;
}

} // namespace

namespace Corva::LotCentralCallout {

int styleFromProps(const QJsonObject& lotObject, int fallback)
{
    const QString s = lotObject.value(QLatin1StringView("central_callout_style")).toString().trimmed().toLower();
    if (s == QLatin1StringView("linea") || s == QLatin1StringView("leader") || s == QLatin1StringView("mleader")
        || s == QLatin1StringView("directriz"))
        return 1;
    return s.isEmpty() ? fallback : 0;
}

} // namespace Corva::LotCentralCallout

ExportLot parseLot(const QJsonObject& o, int index, bool modelSpace)
{
    ExportLot r;
    r.lot = Corva::LotAnnotationEditing::exportLot(o);
    r.index = index;
    if (!modelSpace)
        r.stableRef = text(o, "stable_ref");
    r.uuid = text(o, "uuid");
    r.idLote = text(o, "id_lote");
    r.handle = text(o, "handle");
    r.displayName = text(o, "display_name");
    r.layerName = text(o, "layer_name");
    r.propietario = text(o, "propietario");
    r.uso = text(o, "uso");
    r.servicioEquipamiento = text(o, "servicio_equipamiento");
    r.sourceType = text(o, "source_type");
    r.manzana = text(o, "manzana");
    r.calle = text(o, "calle");
    r.frenteHacia = text(o, "frente_hacia");

    r.visible = boolOf(o, "visible").value_or(boolOf(o, "is_visible").value_or(true));
    r.isStreet = boolOf(o, "is_street").value_or(boolOf(o, "es_calle").value_or(false));
    r.labelsHidden = boolOf(o, "labels_hidden").value_or(false);
    r.color = modelJsonRgbColor(o.value(QLatin1StringView("color_rgb")).toArray());
    r.strokeWidth = numberOf(o, "stroke_width").value_or(0.0);
    r.linetypeOverride = integer(o, "linetype_override", -1);
    r.linetypeScaleOverride = numberOf(o, "linetype_scale_override").value_or(0.0);
    r.centralLabelOutside = boolOf(o, "central_label_outside");
    const QJsonArray offset = o.value(QLatin1StringView("central_label_offset")).toArray();
    if (offset.size() == 2)
        r.centralLabelOffset = QPointF(offset[0].toDouble(0.0), offset[1].toDouble(0.0));
    if (const auto g = numberOf(o, "central_callout_gap_factor"))
        r.centralCalloutGapFactor = (std::isfinite(*g) && *g > 0) ? std::clamp(*g, 0.2, 50.0) : 3.0;
    if (const auto a = numberOf(o, "central_callout_arrow_factor"))
        r.centralCalloutArrowFactor = (std::isfinite(*a) && *a > 0) ? std::clamp(*a, 0.05, 10.0) : 0.7;
    const int segment = integer(o, "central_callout_segment", -1);
    if (segment >= 0)
        r.centralCalloutSegment = segment;
    const QJsonValue style = o.value(QLatin1StringView("central_callout_style"));
    if (style.isString() && !style.toString().trimmed().isEmpty())
        r.centralCalloutStyle = Corva::LotCentralCallout::styleFromProps(o, 0);
    if (const auto rot = numberOf(o, "central_label_rotation_deg"); rot && std::isfinite(*rot)) {
        double v = *rot;
        if (v < 0 || v > 360) {
            v = std::fmod(v, 360.0);
            if (v < 0)
                v += 360.0;
        }
        r.centralLabelRotationDeg = v;
    }
    r.centralLabelOwnerTextHeight = floored(o, "central_label_owner_text_height", 0.1);
    r.centralLabelNameTextHeight = floored(o, "central_label_name_text_height", 0.1);
    r.centralLabelAreaPerimeterTextHeight = floored(o, "central_label_area_perimeter_text_height", 0.1);
    r.centroidTextHeight = floored(o, "centroid_text_height", 0.1);
    r.centralLabelShowOwner = boolOf(o, "central_label_show_owner");
    r.centralLabelShowName = boolOf(o, "central_label_show_name");
    r.centralLabelShowArea = boolOf(o, "central_label_show_area");
    r.centralLabelShowPerimeter = boolOf(o, "central_label_show_perimeter");
    r.showVertices = boolOf(o, "show_vertices");
    r.vertexLabelTextHeight = floored(o, "vertex_label_text_height", 0.1);
    r.segmentDistanceTextHeight = floored(o, "segment_distance_text_height", 0.1);
    r.vertexLabelDistance = floored(o, "vertex_label_distance", 0.0);
    r.vertexCircleRadius = floored(o, "vertex_circle_radius", 0.01);
    const QJsonValue fill = o.value(QLatin1StringView("vertex_circle_fill"));
    if (fill.isObject())
        r.vertexCircleFill = Corva::VertexCircleFill::fromJson(fill.toObject());
    r.segmentDistanceLabelDistance = floored(o, "segment_distance_label_distance", 0.0);
    r.bearingTextHeight = floored(o, "bearing_text_height", 0.1);
    r.bearingLabelDistance = floored(o, "bearing_label_distance", 0.0);
    r.angleTextHeight = floored(o, "angle_text_height", 0.1);
    r.angleArcRadius = floored(o, "angle_arc_radius", 0.01);
    r.angleArrowSize = floored(o, "angle_arrow_size", 0.01);
    r.angleLeaderLength = floored(o, "angle_leader_length", 0.01);
    r.showAngles = boolOf(o, "show_angles");
    r.angleLeader = boolOf(o, "angle_leader");
    r.useDirectrices = boolOf(o, "use_directrices");
    r.directricesThreshold = floored(o, "directrices_threshold", 0.1);
    r.directrixLength = floored(o, "directrix_length", 0.1);

    // Solid fill.
    const QJsonObject s = o.value(QLatin1StringView("solid_fill")).toObject();
    r.solidFillHatch = s.value(QLatin1StringView("hatch")).toObject();
    const QJsonValue rgb = s.value(QLatin1StringView("rgb"));
    r.solidFillEnabled = !s.isEmpty() && ((rgb.isArray() && rgb.toArray().size() >= 3) || s.contains(QLatin1StringView("r")));
    QColor c = modelSpace ? modelJsonRgbColor(rgb.toArray()) : jsonRgbColor(rgb);
    c = Corva::applySolidFillAlpha(c, s);
    if (!c.isValid())
        c = solidFillComponentColor(s);
    r.solidFillColor = c;

    r.vertices = parseVertices(o.value(QLatin1StringView("vertices")), &r.altPoints);
    r.reportData = o.value(QLatin1StringView("report_data")).toObject();
    r.linderosInfo = o.value(QLatin1StringView("linderos_info")).toObject();

    const QJsonValue tramos = Corva::valueCaseInsensitive(o, QStringLiteral("colindantes_por_tramo"));
    if (tramos.isObject()) {
        const QJsonObject t = tramos.toObject();
        for (auto it = t.begin(); it != t.end(); ++it) {
            QStringList names;
            if (it.value().isArray()) {
                for (const QJsonValue& n : it.value().toArray())
                    names.append(n.toString().trimmed());
            } else {
                names.append(jsonToString(it.value()).trimmed());
            }
            names.removeAll(QString());
            if (!names.isEmpty())
                r.colindantesPorTramo.insert(it.key(), names);
        }
    }

    // Metrics: the payload's values win over the measured ones.
    const QJsonObject m = o.value(QLatin1StringView("metricas")).toObject();
    double measuredArea = 0.0;
    if (r.vertices.size() >= 3)
        measuredArea = Corva::InjectedMeasure::ringArea(r.vertices);
    double measuredPerimeter = 0.0;
    if (r.vertices.size() >= 2)
        for (qsizetype i = 0; i < r.vertices.size(); ++i)
            measuredPerimeter += Corva::InjectedMeasure::segmentLength(r.vertices[i], r.vertices[(i + 1) % r.vertices.size()]);
    r.area = numberOf(m, "area").value_or(measuredArea);
    r.perimetro = numberOf(m, "perimetro").value_or(measuredPerimeter);
    const QJsonArray centro = m.value(QLatin1StringView("centro")).toArray();
    r.centro = centro.isEmpty() ? safeInteriorPoint(r.vertices)
                                : QPointF(centro[0].toDouble(0.0), centro.size() > 1 ? centro[1].toDouble(0.0) : 0.0);

    const std::pair<const char*, const QString*> backFill[] = {
        {"propietario", &r.propietario}, {"uso", &r.uso}, {"servicio_equipamiento", &r.servicioEquipamiento},
        {"manzana", &r.manzana}, {"calle", &r.calle}};
    for (const auto& [key, value] : backFill)
        if (!r.reportData.contains(QLatin1StringView(key)))
            r.reportData.insert(QLatin1StringView(key), *value);

    r.subdivisionRole = integer(o, "subdivision_role", 0);
    r.affectationRole = integer(o, "affectation_role", 0);
    r.subdivisionRoleName = text(o, "subdivision_role_name");
    const QJsonValue an = o.value(QLatin1StringView("affectation_role_name"));
    r.affectationRoleName = an.isString() ? an.toString() : text(o, "rol_afectacion");
    return r;
}
