#include "dxf/write/export/exportlotconversion.h"

#include "dxf/write/export/exportjsonreaders.h"

#include <QJsonArray>

#include <cmath>

QString reportStringValue(const QJsonObject& object, const QString& key, const QString& alias)
{
    const QString value = jsonToString(Corva::valueCaseInsensitive(object, key)).trimmed();
    if (!value.isEmpty() || alias.isEmpty())
        return value;
    return jsonToString(Corva::valueCaseInsensitive(object, alias)).trimmed();
}

void populateCoreLinderos(Corva::Lot* lot, const QJsonObject& rows)
{
    if (!lot)
        return;
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (!it.value().isObject())
            continue;
        const QString key = it.key().trimmed().toUpper();
        if (key.isEmpty())
            continue;
        const QJsonObject row = it.value().toObject();
        Corva::LinderoInfo side;
        side.colindante = reportStringValue(row, QStringLiteral("colindante"));
        side.tipo_colindante = reportStringValue(row, QStringLiteral("tipo_colindante"), QStringLiteral("tipoColindante"));
        side.start_id = reportStringValue(row, QStringLiteral("start_id"), QStringLiteral("startId"));
        side.end_id = reportStringValue(row, QStringLiteral("end_id"), QStringLiteral("endId"));
        side.colindante_locked_reason =
            reportStringValue(row, QStringLiteral("colindante_locked_reason"), QStringLiteral("colindanteLockedReason"));
        const QJsonValue distance = Corva::valueCaseInsensitive(row, QStringLiteral("distancia"));
        side.distancia = distance.isDouble() ? distance.toDouble() : 0.0;
        const QJsonValue tramos = Corva::valueCaseInsensitive(row, QStringLiteral("tramos"));
        const double t = tramos.toDouble(0.0);
        side.tramos = (tramos.isDouble() && t == std::floor(t) && std::abs(t) <= 2147483647.0) ? int(t) : 0;
        const QJsonValue locked = Corva::valueCaseInsensitive(row, QStringLiteral("colindante_locked"));
        const QJsonValue lockedAlias = Corva::valueCaseInsensitive(row, QStringLiteral("colindanteLocked"));
        side.colindante_locked = locked.isBool() ? locked.toBool() : (lockedAlias.isBool() && lockedAlias.toBool());
        // The time stamp is milliseconds since the epoch: 13 digits, which the text of a number
        // must keep whole (six significant digits would make it unreadable, hence 0).
        bool ok = false;
        const qint64 ts = reportStringValue(row, QStringLiteral("colindante_locked_ts"), QStringLiteral("colindanteLockedTs"))
                              .toLongLong(&ok, 10);
        side.colindante_locked_ts = ok ? ts : 0;
        for (const QJsonValue& v : Corva::valueCaseInsensitive(row, QStringLiteral("subtramos")).toArray()) {
            if (!v.isObject())
                continue;
            const QJsonObject sub = v.toObject();
            Corva::SubtramoInfo s;
            s.start_id = reportStringValue(sub, QStringLiteral("start_id"), QStringLiteral("startId"));
            s.end_id = reportStringValue(sub, QStringLiteral("end_id"), QStringLiteral("endId"));
            s.colindante = reportStringValue(sub, QStringLiteral("colindante"));
            const QJsonValue d = Corva::valueCaseInsensitive(sub, QStringLiteral("distancia"));
            s.distancia = d.isDouble() ? d.toDouble() : 0.0;
            if (!s.start_id.isEmpty() && !s.end_id.isEmpty())
                side.subtramos.append(s);
        }
        lot->linderos.insert(key, side);
    }
}

namespace {

template <typename T>
void copyIf(std::optional<T>& target, const std::optional<T>& value)
{
    if (value)
        target = value;
}

std::optional<double> finiteAtLeast(const std::optional<double>& v, double floor)
{
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return std::max(*v, floor);
}

} // namespace

Corva::Lot exportLotAsCoreLot(const ExportLot& e, bool modelSpace)
{
    Corva::Lot lot;
    if (!e.uuid.isEmpty())
        lot.uuid = e.uuid;
    lot.id_lote = e.idLote;
    lot.handle = e.handle;
    lot.display_name = e.displayName;
    lot.nombre_capa = e.layerName;
    lot.report_data.propietario = e.propietario;
    lot.report_data.uso = e.uso;
    lot.report_data.servicio_equipamiento = e.servicioEquipamiento;
    if (!e.sourceType.trimmed().isEmpty())
        lot.source_type = e.sourceType;
    lot.report_data.manzana = e.manzana;
    lot.report_data.calle = e.calle;
    lot.frente_hacia = e.frenteHacia;

    lot.vertices = e.vertices;
    lot.metrics_dirty = true;
    lot.is_visible = e.visible;
    lot.es_calle = e.isStreet;
    lot.labels_hidden = e.labelsHidden;
    if (!modelSpace) {
        lot.color_rgb = e.color.isValid() ? std::array<int, 3>{e.color.red(), e.color.green(), e.color.blue()}
                                          : std::array<int, 3>{-1, -1, -1};
        lot.stroke_width = (std::isfinite(e.strokeWidth) && e.strokeWidth > 0.01) ? e.strokeWidth : 0.0;
        lot.linetype_override = e.linetypeOverride >= 0 ? e.linetypeOverride : -1;
        lot.linetype_scale_override =
            (std::isfinite(e.linetypeScaleOverride) && e.linetypeScaleOverride > 0) ? e.linetypeScaleOverride : 0.0;
        if (e.solidFillEnabled) {
            const QColor c = e.solidFillColor.isValid() ? e.solidFillColor : QColor(255, 255, 255, 255);
            lot.fill_color = {c.red(), c.green(), c.blue(), c.alpha()};
        }
    }

    copyIf(lot.central_label_outside, e.centralLabelOutside);
    copyIf(lot.central_callout_style, e.centralCalloutStyle);
    copyIf(lot.central_label_show_owner, e.centralLabelShowOwner);
    copyIf(lot.central_label_show_name, e.centralLabelShowName);
    copyIf(lot.central_label_show_area, e.centralLabelShowArea);
    copyIf(lot.central_label_show_perimeter, e.centralLabelShowPerimeter);
    copyIf(lot.show_vertices, e.showVertices);
    copyIf(lot.show_angles, e.showAngles);
    copyIf(lot.angle_leader, e.angleLeader);
    copyIf(lot.use_directrices, e.useDirectrices);
    if (std::isfinite(e.centralLabelOffset.x()) && std::isfinite(e.centralLabelOffset.y()))
        lot.central_label_offset = e.centralLabelOffset;
    if (e.centralCalloutGapFactor && std::isfinite(*e.centralCalloutGapFactor) && *e.centralCalloutGapFactor > 0)
        lot.central_callout_gap_factor = e.centralCalloutGapFactor;
    if (e.centralCalloutArrowFactor && std::isfinite(*e.centralCalloutArrowFactor) && *e.centralCalloutArrowFactor > 0)
        lot.central_callout_arrow_factor = e.centralCalloutArrowFactor;
    if (e.centralCalloutSegment)
        lot.central_callout_segment = *e.centralCalloutSegment >= 0 ? e.centralCalloutSegment : std::nullopt;
    if (e.centralLabelRotationDeg && std::isfinite(*e.centralLabelRotationDeg)) {
        double v = *e.centralLabelRotationDeg;
        if (v < 0 || v > 360) {
            v = std::fmod(v, 360.0);
            if (v < 0)
                v += 360.0;
        }
        lot.central_label_rotation_deg = v;
    }
    copyIf(lot.central_label_owner_text_height, finiteAtLeast(e.centralLabelOwnerTextHeight, 0.1));
    copyIf(lot.central_label_name_text_height, finiteAtLeast(e.centralLabelNameTextHeight, 0.1));
    copyIf(lot.central_label_area_perimeter_text_height, finiteAtLeast(e.centralLabelAreaPerimeterTextHeight, 0.1));
    copyIf(lot.centroid_text_height, finiteAtLeast(e.centroidTextHeight, 0.1));
    copyIf(lot.vertex_label_text_height, finiteAtLeast(e.vertexLabelTextHeight, 0.1));
    copyIf(lot.segment_distance_text_height, finiteAtLeast(e.segmentDistanceTextHeight, 0.1));
    copyIf(lot.bearing_text_height, finiteAtLeast(e.bearingTextHeight, 0.1));
    copyIf(lot.angle_text_height, finiteAtLeast(e.angleTextHeight, 0.1));
    copyIf(lot.directrices_threshold, finiteAtLeast(e.directricesThreshold, 0.1));
    copyIf(lot.directrix_length, finiteAtLeast(e.directrixLength, 0.1));
    copyIf(lot.vertex_circle_radius, finiteAtLeast(e.vertexCircleRadius, 0.01));
    copyIf(lot.angle_arc_radius, finiteAtLeast(e.angleArcRadius, 0.01));
    copyIf(lot.angle_arrow_size, finiteAtLeast(e.angleArrowSize, 0.01));
    copyIf(lot.angle_leader_length, finiteAtLeast(e.angleLeaderLength, 0.01));
    copyIf(lot.vertex_label_distance, finiteAtLeast(e.vertexLabelDistance, 0.0));
    copyIf(lot.segment_distance_label_distance, finiteAtLeast(e.segmentDistanceLabelDistance, 0.0));
    copyIf(lot.bearing_label_distance, finiteAtLeast(e.bearingLabelDistance, 0.0));
    if (e.vertexCircleFill) {
        // The lot stores vertex-circle colours opaque.
        Corva::VertexCircleFill fill = Corva::VertexCircleFill::fromJson(e.vertexCircleFill->toJson());
        if (fill.color.isValid())
            fill.color.setAlpha(255);
        lot.vertex_circle_fill = fill;
    }

    lot.subdivision_role = e.subdivisionRole;
    lot.affectation_role = e.affectationRole;
    Corva::ReportData& rd = lot.report_data;
    const QJsonObject& r = e.reportData;
    auto replaceIfGiven = [&r](QString& target, const char* key, const char* alias) {
        const QString v = reportStringValue(r, QLatin1StringView(key), alias ? QString::fromLatin1(alias) : QString());
        if (!v.isEmpty())
            target = v;
    };
    replaceIfGiven(rd.propietario, "propietario", nullptr);
    replaceIfGiven(rd.uso, "uso", nullptr);
    replaceIfGiven(rd.servicio_equipamiento, "servicio_equipamiento", "servicioEquipamiento");
    replaceIfGiven(rd.manzana, "manzana", nullptr);
    replaceIfGiven(rd.calle, "calle", nullptr);
    rd.ubicacion = reportStringValue(r, QStringLiteral("ubicacion"));
    rd.departamento = reportStringValue(r, QStringLiteral("departamento"));
    rd.provincia = reportStringValue(r, QStringLiteral("provincia"));
    rd.distrito = reportStringValue(r, QStringLiteral("distrito"));
    rd.sector = reportStringValue(r, QStringLiteral("sector"));
    rd.tipo_predio = reportStringValue(r, QStringLiteral("tipo_predio"), QStringLiteral("tipoPredio"));
    rd.nombre = reportStringValue(r, QStringLiteral("nombre"));
    rd.lote = reportStringValue(r, QStringLiteral("lote"));
    rd.sublote = reportStringValue(r, QStringLiteral("sublote"));
    rd.lote_matriz = reportStringValue(r, QStringLiteral("lote_matriz"), QStringLiteral("loteMatriz"));
    rd.lote_matriz_ref = reportStringValue(r, QStringLiteral("lote_matriz_ref"), QStringLiteral("loteMatrizRef"));
    rd.uc = reportStringValue(r, QStringLiteral("uc"));
    rd.uc_ref = reportStringValue(r, QStringLiteral("uc_ref"), QStringLiteral("ucRef"));
    if (rd.nombre.isEmpty())
        rd.nombre = lot.display_name;
    rd.area = e.area;
    rd.perimetro = e.perimetro;

    populateCoreLinderos(&lot, e.linderosInfo);
    if (lot.linderos.isEmpty())
        populateCoreLinderos(&lot, Corva::valueCaseInsensitive(r, QStringLiteral("linderos")).toObject());
    lot.colindantes_por_tramo = e.colindantesPorTramo;
    rd.linderos = lot.linderos;
    return lot;
}

namespace Corva {

const LinderoInfo* modelFindCoreLinderoInfo(const Lot& lot, const QString& key)
{
    const QString wanted = key.trimmed().toUpper();
    for (auto it = lot.linderos.constBegin(); it != lot.linderos.constEnd(); ++it) {
        if (it.key().trimmed().toUpper() == wanted)
            return &it.value();
    }
    return nullptr;
}

} // namespace Corva
