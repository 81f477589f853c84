#include "model/file/lotrecordjson.h"

#include "model/entities/cadlinetype.h"
#include "model/file/jsonfieldreaders.h"
#include "model/layers/layername.h"
#include "model/lot/annotation/lotannotationjson.h"
#include "model/layers/semanticlayercatalog.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QUuid>

#include <cmath>

Q_LOGGING_CATEGORY(lcLotRecord, "corva.projectfile.lot")

namespace Corva {

namespace {

using namespace Qt::StringLiterals;

// The nineteen report texts, in the order the record lists them.
struct ReportTextField
{
    const char* key;
    QString ReportData::*member;
};

const ReportTextField kReportTexts[] = {
    {"codigo_plano", &ReportData::codigo_plano},
    {"propietario", &ReportData::propietario},
    {"uso", &ReportData::uso},
    {"servicio_equipamiento", &ReportData::servicio_equipamiento},
    {"manzana", &ReportData::manzana},
    {"calle", &ReportData::calle},
    {"nombre", &ReportData::nombre},
    {"tipo_predio", &ReportData::tipo_predio},
    {"departamento", &ReportData::departamento},
    {"provincia", &ReportData::provincia},
    {"distrito", &ReportData::distrito},
    {"sector", &ReportData::sector},
    {"ubicacion", &ReportData::ubicacion},
    {"lote", &ReportData::lote},
    {"sublote", &ReportData::sublote},
    {"lote_matriz", &ReportData::lote_matriz},
    {"lote_matriz_ref", &ReportData::lote_matriz_ref},
    {"uc", &ReportData::uc},
    {"uc_ref", &ReportData::uc_ref},
};

// Optional per-lot sizes: the key, the member and the smallest accepted value (values below it
// are raised to it). A floor of 0 means "not positive gives 0".
struct SizeField
{
    const char* key;
    std::optional<double> Lot::*member;
    double floor;
};

const SizeField kSizeFields[] = {
    {"central_label_owner_text_height", &Lot::central_label_owner_text_height, 0.1},
    {"central_label_name_text_height", &Lot::central_label_name_text_height, 0.1},
    {"central_label_area_perimeter_text_height", &Lot::central_label_area_perimeter_text_height,
     0.1},
    {"centroid_text_height", &Lot::centroid_text_height, 0.1},
    {"vertex_label_text_height", &Lot::vertex_label_text_height, 0.1},
    {"vertex_label_distance", &Lot::vertex_label_distance, 0.0},
    {"vertex_circle_radius", &Lot::vertex_circle_radius, 0.01},
    {"segment_distance_text_height", &Lot::segment_distance_text_height, 0.1},
    {"segment_distance_label_distance", &Lot::segment_distance_label_distance, 0.0},
    {"bearing_text_height", &Lot::bearing_text_height, 0.1},
    {"bearing_label_distance", &Lot::bearing_label_distance, 0.0},
    {"angle_text_height", &Lot::angle_text_height, 0.1},
    {"angle_arc_radius", &Lot::angle_arc_radius, 0.01},
    {"angle_arrow_size", &Lot::angle_arrow_size, 0.01},
    {"angle_leader_length", &Lot::angle_leader_length, 0.01},
    {"directrices_threshold", &Lot::directrices_threshold, 0.1},
    {"directrix_length", &Lot::directrix_length, 0.1},
};

struct FlagField
{
    const char* key;
    std::optional<bool> Lot::*member;
};

const FlagField kFlagFields[] = {
    {"central_label_outside", &Lot::central_label_outside},
    {"central_label_show_owner", &Lot::central_label_show_owner},
    {"central_label_show_name", &Lot::central_label_show_name},
    {"central_label_show_area", &Lot::central_label_show_area},
    {"central_label_show_perimeter", &Lot::central_label_show_perimeter},
    {"show_vertices", &Lot::show_vertices},
    {"show_angles", &Lot::show_angles},
    {"angle_leader", &Lot::angle_leader},
    {"use_directrices", &Lot::use_directrices},
};

struct FactorField
{
    const char* key;
    std::optional<double> Lot::*member;
};

const FactorField kFactorFields[] = {
    {"central_callout_gap_factor", &Lot::central_callout_gap_factor},
    {"central_callout_arrow_factor", &Lot::central_callout_arrow_factor},
};

QString key(const char* k)
{
    return QString::fromLatin1(k);
}

// [east, north(, elevation)] with at least two elements; elements that are not numbers read
// as 0.
std::optional<Vec3> readPosition(const QJsonValue& v)
{
    if (!v.isArray())
        return std::nullopt;
    const QJsonArray a = v.toArray();
    if (a.size() < 2)
        return std::nullopt;
    // A number too large for a double reads as infinite; it would poison every metric.
    const auto finite = [](const QJsonValue& e) {
        const double d = e.toDouble(0.0);
        return std::isfinite(d) ? d : 0.0;
    };
    Vec3 p;
    p.x = finite(a.at(0));
    p.y = finite(a.at(1));
    p.z = a.size() >= 3 ? finite(a.at(2)) : 0.0;
    return p;
}

int centralCalloutStyleFromText(const QString& text)
{
    const QString t = text.trimmed().toLower();
    return (t == "leader"_L1 || t == "mleader"_L1 || t == "directriz"_L1 || t == "linea"_L1) ? 1
                                                                                             : 0;
}

double wrapDegrees(double deg)
{
    if (deg >= 0.0 && deg <= 360.0)
        return deg;
    double r = std::fmod(deg, 360.0);
    if (r < 0.0)
        r += 360.0;
    return r;
}

void writeStyle(QJsonObject& o, const Lot& lot)
{
    if (lot.color_rgb[0] >= 0 && lot.color_rgb[1] >= 0 && lot.color_rgb[2] >= 0)
        o.insert("color_rgb"_L1, QJsonArray{lot.color_rgb[0], lot.color_rgb[1], lot.color_rgb[2]});
    if (lot.stroke_width > 0.01)
        o.insert("stroke_width"_L1, lot.stroke_width);
    if (lot.linetype_override >= 0)
        o.insert("linetype_override"_L1, lot.linetype_override);
    if (lot.linetype_scale_override > 0.0)
        o.insert("linetype_scale_override"_L1, lot.linetype_scale_override);
    if (!lot.fill_hatch_pattern.isEmpty())
        o.insert("fill_hatch_pattern"_L1, lot.fill_hatch_pattern);
    if (lot.solid_fill) {
        o.insert("solid_fill"_L1, QJsonObject{{"r"_L1, lot.fill_color[0]},
                                              {"g"_L1, lot.fill_color[1]},
                                              {"b"_L1, lot.fill_color[2]},
                                              {"a"_L1, lot.fill_color[3]}});
    }
    const bool tracking = !lot.matrix_original_layer.trimmed().isEmpty() ||
                          !lot.matrix_managed_layer.trimmed().isEmpty() ||
                          !lot.matrix_semantic_visibility_before.isEmpty();
    if (tracking) {
        o.insert("matrix_original_layer"_L1, lot.matrix_original_layer);
        o.insert("matrix_managed_layer"_L1, lot.matrix_managed_layer);
        o.insert("matrix_layer_auto_created"_L1, lot.matrix_layer_auto_created);
        QJsonObject vis;
        for (auto it = lot.matrix_semantic_visibility_before.cbegin();
             it != lot.matrix_semantic_visibility_before.cend(); ++it)
            vis.insert(it.key(), it.value());
        o.insert("matrix_semantic_visibility_before"_L1, vis);
    }
}

void writeAnnotationSettings(QJsonObject& o, const Lot& lot)
{
    for (const FlagField& f : kFlagFields) {
        if (lot.*f.member)
            o.insert(key(f.key), *(lot.*f.member));
    }
    if (lot.central_label_offset.x() != 0.0 || lot.central_label_offset.y() != 0.0)
        o.insert("central_label_offset"_L1, FileRead::point2Array(lot.central_label_offset));
    if (lot.central_callout_style)
        o.insert("central_callout_style"_L1,
                 *lot.central_callout_style == 1 ? u"leader"_s : u"frame"_s);
    for (const FactorField& f : kFactorFields) {
        if (lot.*f.member)
            o.insert(key(f.key), *(lot.*f.member));
    }
    if (lot.central_callout_segment)
        o.insert("central_callout_segment"_L1, *lot.central_callout_segment);
    if (lot.central_label_rotation_deg)
        o.insert("central_label_rotation_deg"_L1, *lot.central_label_rotation_deg);
    for (const SizeField& f : kSizeFields) {
        if (lot.*f.member)
            o.insert(key(f.key), *(lot.*f.member));
    }
    if (lot.vertex_circle_fill)
        o.insert("vertex_circle_fill"_L1, lot.vertex_circle_fill->toJson());
    if (!lot.directrix_overrides.isEmpty()) {
        QJsonArray list;
        for (auto it = lot.directrix_overrides.cbegin(); it != lot.directrix_overrides.cend();
             ++it) {
            const DirectrixOverride& d = it.value();
            list.append(QJsonObject{{"anchor_vertex_id"_L1, d.anchor_vertex_id},
                                    {"elbow"_L1, FileRead::point2Array(d.elbow)},
                                    {"text_anchor"_L1, FileRead::point2Array(d.text_anchor)},
                                    {"pinned"_L1, d.pinned}});
        }
        o.insert("directrix_overrides"_L1, list);
    }
}

void writeReport(QJsonObject& o, const Lot& lot)
{
    QJsonObject report;
    for (const ReportTextField& f : kReportTexts)
        report.insert(key(f.key), lot.report_data.*f.member);
    if (lot.report_data.estado_comercial != 0)
        report.insert("estado_comercial"_L1, lot.report_data.estado_comercial);
    o.insert("report_data"_L1, report);

    QJsonObject linderos;
    for (auto it = lot.linderos.cbegin(); it != lot.linderos.cend(); ++it) {
        const LinderoInfo& l = it.value();
        QJsonObject side{{"colindante"_L1, l.colindante},
                         {"tipo_colindante"_L1, l.tipo_colindante},
                         {"start_id"_L1, l.start_id},
                         {"end_id"_L1, l.end_id},
                         {"colindante_locked"_L1, l.colindante_locked}};
        if (l.distancia > 0.0)
            side.insert("distancia"_L1, l.distancia);
        if (l.tramos > 0)
            side.insert("tramos"_L1, l.tramos);
        if (!l.colindante_locked_reason.isEmpty())
            side.insert("colindante_locked_reason"_L1, l.colindante_locked_reason);
        if (l.colindante_locked_ts > 0)
            side.insert("colindante_locked_ts"_L1, double(l.colindante_locked_ts));
        QJsonArray subs;
        for (const SubtramoInfo& s : l.subtramos) {
            QJsonObject so{{"start_id"_L1, s.start_id},
                           {"end_id"_L1, s.end_id},
                           {"colindante"_L1, s.colindante}};
            if (s.distancia > 0.0)
                so.insert("distancia"_L1, s.distancia);
            subs.append(so);
        }
        side.insert("subtramos"_L1, subs);
        linderos.insert(it.key(), side);
    }
    o.insert("linderos"_L1, linderos);

    QJsonObject perSegment;
    for (auto it = lot.colindantes_por_tramo.cbegin(); it != lot.colindantes_por_tramo.cend(); ++it)
        perSegment.insert(it.key(), QJsonArray::fromStringList(it.value()));
    o.insert("colindantes_por_tramo"_L1, perSegment);

    if (!lot.gis_attr_names.isEmpty() && lot.gis_attr_names.size() == lot.gis_attr_values.size()) {
        o.insert("gis_attr_names"_L1, QJsonArray::fromStringList(lot.gis_attr_names));
        o.insert("gis_attr_values"_L1, QJsonArray::fromStringList(lot.gis_attr_values));
    }
    o.insert("subdivision_role"_L1, lot.subdivision_role);
    o.insert("affectation_role"_L1, lot.affectation_role);
    const QString roleName = affectationRoleName(lot.affectation_role);
    o.insert("affectation_role_name"_L1, roleName);
    o.insert("rol_afectacion"_L1, roleName);
}

void readStyle(const QJsonObject& o, Lot& lot)
{
    const QJsonValue rgb = o.value("color_rgb"_L1);
    if (rgb.isArray() && rgb.toArray().size() >= 3) {
        const QJsonArray a = rgb.toArray();
        std::array<int, 3> c{};
        bool inRange = true;
        for (int i = 0; i < 3; ++i) {
            c[size_t(i)] = FileRead::integerValue(a.at(i), 0);
            inRange = inRange && c[size_t(i)] >= 0 && c[size_t(i)] <= 255;
        }
        lot.color_rgb = inRange ? c : std::array<int, 3>{-1, -1, -1};
    }
    const QJsonValue stroke = o.value("stroke_width"_L1);
    if (stroke.isDouble()) {
        const double w = stroke.toDouble();
        lot.stroke_width = std::isfinite(w) && w > 0.01 ? w : 0.0;
    }
    const QJsonValue lt = o.value("linetype_override"_L1);
    if (lt.isDouble()) {
        // Anything but a whole number of 0 or more means no override.
        lot.linetype_override = std::max(-1, FileRead::integerValue(lt, -1));
    } else if (o.value("linetype"_L1).isString()) {
        lot.linetype_override = int(cadLinetypeFromString(o.value("linetype"_L1).toString()));
    } else {
        lot.linetype_override = -1;
    }
    const auto positiveOrZero = [](double v) { return std::isfinite(v) && v > 0.0 ? v : 0.0; };
    const QJsonValue lts = o.value("linetype_scale_override"_L1);
    if (lts.isDouble())
        lot.linetype_scale_override = positiveOrZero(lts.toDouble());
    else if (o.value("linetype_scale"_L1).isDouble())
        lot.linetype_scale_override = positiveOrZero(o.value("linetype_scale"_L1).toDouble());

    const QJsonValue hatch = o.value("fill_hatch_pattern"_L1);
    if (hatch.isObject()) {
        QJsonObject pattern = hatch.toObject();
        pattern.remove("paths"_L1);
        lot.fill_hatch_pattern = pattern;
    }
    if (o.contains("solid_fill"_L1)) {
        lot.solid_fill = true;
        const QJsonObject f = o.value("solid_fill"_L1).toObject();
        std::array<int, 4> c{FileRead::integer(f, u"r"_s, 200), FileRead::integer(f, u"g"_s, 200),
                             FileRead::integer(f, u"b"_s, 200), FileRead::integer(f, u"a"_s, 255)};
        bool inRange = true;
        for (int v : c)
            inRange = inRange && v >= 0 && v <= 255;
        lot.fill_color = inRange ? c : std::array<int, 4>{0, 0, 0, 0};
    }

    if (o.contains("matrix_original_layer"_L1) || o.contains("matrix_managed_layer"_L1) ||
        o.contains("matrix_semantic_visibility_before"_L1)) {
        const QJsonObject vis = o.value("matrix_semantic_visibility_before"_L1).toObject();
        lot.matrix_semantic_visibility_before.clear();
        for (auto it = vis.begin(); it != vis.end(); ++it) {
            const QString k = normalizedSemanticLayerKey(it.key());
            if (!k.isEmpty())
                lot.matrix_semantic_visibility_before.insert(
                    k, it.value().isBool() ? it.value().toBool() : true);
        }
        lot.matrix_original_layer = canonicalPhysicalLayerName(
            FileRead::string(o, u"matrix_original_layer"_s, lot.nombre_capa));
        lot.matrix_managed_layer = canonicalPhysicalLayerName(
            FileRead::string(o, u"matrix_managed_layer"_s, lot.nombre_capa));
        lot.matrix_layer_auto_created = FileRead::boolean(o, u"matrix_layer_auto_created"_s, false);
    }
}

void readAnnotationSizes(const QJsonObject& o, Lot& lot)
{
    for (const FlagField& f : kFlagFields) {
        const QJsonValue v = o.value(key(f.key));
        if (v.isBool())
            lot.*f.member = v.toBool();
    }
    const QJsonValue offset = o.value("central_label_offset"_L1);
    if (offset.isArray()) {
        const QJsonArray a = offset.toArray();
        if (a.size() == 2 && a.at(0).isDouble() && a.at(1).isDouble() &&
            std::isfinite(a.at(0).toDouble()) && std::isfinite(a.at(1).toDouble()))
            lot.central_label_offset = QPointF(a.at(0).toDouble(), a.at(1).toDouble());
    }
    const QJsonValue style = o.value("central_callout_style"_L1);
    if (style.isString() && !style.toString().trimmed().isEmpty())
        lot.central_callout_style = centralCalloutStyleFromText(style.toString());
    for (const FactorField& f : kFactorFields) {
        const QJsonValue v = o.value(key(f.key));
        if (v.isDouble() && std::isfinite(v.toDouble()) && v.toDouble() > 0.0)
            lot.*f.member = v.toDouble();
    }
    const int segment = FileRead::integerValue(o.value("central_callout_segment"_L1), -1);
    if (segment >= 0)
        lot.central_callout_segment = segment;
    const QJsonValue rot = o.value("central_label_rotation_deg"_L1);
    if (rot.isDouble() && std::isfinite(rot.toDouble()))
        lot.central_label_rotation_deg = wrapDegrees(rot.toDouble());
    for (const SizeField& f : kSizeFields) {
        const QJsonValue v = o.value(key(f.key));
        if (!v.isDouble() || !std::isfinite(v.toDouble()))
            continue;
        const double d = v.toDouble();
        if (f.floor > 0.0)
            lot.*f.member = std::max(d, f.floor);
        else
            lot.*f.member = d > 0.0 ? d : 0.0;
    }
    const QJsonValue fill = o.value("vertex_circle_fill"_L1);
    if (fill.isObject()) {
        // Read, written and read again, so that what is kept is the normalised form.
        const VertexCircleFill first = VertexCircleFill::fromJson(fill.toObject());
        lot.vertex_circle_fill = VertexCircleFill::fromJson(first.toJson());
    }
}

void readReport(const QJsonObject& o, Lot& lot)
{
    const QJsonObject report = o.value("report_data"_L1).toObject();
    for (const ReportTextField& f : kReportTexts) {
        const QString k = key(f.key);
        const QString def = qstrcmp(f.key, "manzana") == 0 ? u"S/M"_s : QString();
        const QJsonObject& source = report.contains(k) ? report : o;
        lot.report_data.*f.member = FileRead::string(source, k, def);
    }
    lot.report_data.codigo_plano = lot.report_data.codigo_plano.trimmed();
    lot.report_data.estado_comercial =
        std::clamp(FileRead::integer(report, u"estado_comercial"_s, 0), 0, 3);

    if (o.contains("linderos"_L1)) {
        const QJsonObject sides = o.value("linderos"_L1).toObject();
        lot.linderos.clear();
        for (auto it = sides.begin(); it != sides.end(); ++it) {
            const QJsonObject s = it.value().toObject();
            LinderoInfo l;
            l.colindante = FileRead::string(s, u"colindante"_s);
            l.tipo_colindante = FileRead::string(s, u"tipo_colindante"_s);
            l.start_id = FileRead::valueToText(s.value("start_id"_L1));
            l.end_id = FileRead::valueToText(s.value("end_id"_L1));
            l.distancia = FileRead::number(s, u"distancia"_s, 0.0);
            if (!std::isfinite(l.distancia))
                l.distancia = 0.0;
            l.tramos = FileRead::integer(s, u"tramos"_s, 0);
            l.colindante_locked = FileRead::boolean(s, u"colindante_locked"_s, false);
            l.colindante_locked_reason = FileRead::string(s, u"colindante_locked_reason"_s);
            const QJsonValue ts = s.value("colindante_locked_ts"_L1);
            if (ts.isDouble() && std::isfinite(ts.toDouble()) && std::fabs(ts.toDouble()) < 9.0e18)
                l.colindante_locked_ts = qint64(ts.toDouble());
            const QJsonArray subs = s.value("subtramos"_L1).toArray();
            for (const QJsonValue& sv : subs) {
                if (!sv.isObject())
                    continue;
                const QJsonObject so = sv.toObject();
                SubtramoInfo st;
                st.start_id = FileRead::valueToText(so.value("start_id"_L1));
                st.end_id = FileRead::valueToText(so.value("end_id"_L1));
                st.colindante = FileRead::string(so, u"colindante"_s);
                st.distancia = FileRead::number(so, u"distancia"_s, 0.0);
                if (!std::isfinite(st.distancia))
                    st.distancia = 0.0;
                if (!st.start_id.isEmpty() && !st.end_id.isEmpty())
                    l.subtramos.append(st);
            }
            lot.linderos.insert(it.key(), l);
        }
    }

    const QJsonObject perSegment = o.value("colindantes_por_tramo"_L1).toObject();
    for (auto it = perSegment.begin(); it != perSegment.end(); ++it)
        lot.colindantes_por_tramo.insert(it.key(), FileRead::stringList(it.value().toArray()));

    if (o.contains("gis_attr_names"_L1)) {
        lot.setGisAttributes(FileRead::stringList(o.value("gis_attr_names"_L1).toArray()),
                             FileRead::stringList(o.value("gis_attr_values"_L1).toArray()));
    }

    lot.subdivision_role = FileRead::integer(o, u"subdivision_role"_s, 0);
    const int role = affectationRoleFromJson(o);
    lot.affectation_role = role;
}

void readDirectrixOverrides(const QJsonObject& o, Lot& lot)
{
    if (!o.contains("directrix_overrides"_L1))
        return;
    const QJsonArray list = o.value("directrix_overrides"_L1).toArray();
    for (const QJsonValue& v : list) {
        const QJsonObject d = v.toObject();
        DirectrixOverride ov;
        ov.anchor_vertex_id = FileRead::string(d, u"anchor_vertex_id"_s);
        if (ov.anchor_vertex_id.isEmpty())
            continue;
        ov.elbow = FileRead::point2(d.value("elbow"_L1)).value_or(QPointF(0.0, 0.0));
        ov.text_anchor = FileRead::point2(d.value("text_anchor"_L1)).value_or(QPointF(0.0, 0.0));
        ov.pinned = FileRead::boolean(d, u"pinned"_s, true);
        lot.directrix_overrides.insert(ov.anchor_vertex_id, ov);
    }
}

} // namespace

int affectationRoleFromJson(const QJsonValue& value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        return (d == 1.0 || d == 2.0 || d == 3.0) ? int(d) : 0;
    }
    if (!value.isString())
        return 0;
    const QString t = value.toString().trimmed().toLower();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok)
        return n >= 1 && n <= 3 ? n : 0;
    if (t == "matriz_afectada"_L1 || t == "matriz original"_L1 || t == "area matriz afectada"_L1 ||
        t == u"área matriz afectada"_s)
        return 1;
    if (t == "area_afectada"_L1 || t == "area afectada"_L1 || t == u"área afectada"_s)
        return 2;
    if (t == "area_remanente"_L1 || t == "area remanente"_L1 || t == u"área remanente"_s)
        return 3;
    return 0;
}

int affectationRoleFromJson(const QJsonObject& o)
{
    int role = 0;
    if (o.value("rol_afectacion"_L1).isString())
        role = affectationRoleFromJson(o.value("rol_afectacion"_L1));
    if (role == 0 && o.value("affectation_role_name"_L1).isString())
        role = affectationRoleFromJson(o.value("affectation_role_name"_L1));
    if (role == 0)
        role = affectationRoleFromJson(o.value("affectation_role"_L1));
    if (role == 0)
        role = affectationRoleFromJson(o.value("rol_afectacion"_L1));
    return role;
}

QString affectationRoleName(int role)
{
    switch (role) {
    case 1:
        return u"matriz_afectada"_s;
    case 2:
        return u"area_afectada"_s;
    case 3:
        return u"area_remanente"_s;
    default:
        return {};
    }
}

QJsonObject lotRecordToJson(const Lot& lot)
{
    QJsonObject o;
    o.insert("uuid"_L1, lot.uuid);
    o.insert("display_name"_L1, lot.display_name);
    o.insert("nombre_capa"_L1, lot.nombre_capa);
    o.insert("id_lote"_L1, lot.id_lote);
    o.insert("handle"_L1, lot.handle);
    o.insert("source_type"_L1, lot.source_type);
    o.insert("servicio_equipamiento"_L1, lot.report_data.servicio_equipamiento);

    LotAnnotationEditing::writeLotJson(o, lot);

    o.insert("is_visible"_L1, lot.is_visible);
    o.insert("archived"_L1, lot.archived);
    o.insert("es_servidumbre"_L1, lot.es_servidumbre);
    o.insert("es_calle"_L1, lot.es_calle);
    if (lot.labels_hidden)
        o.insert("labels_hidden"_L1, true);
    if (lot._sent_to_background)
        o.insert("_sent_to_background"_L1, true);
    o.insert("frente_hacia"_L1, lot.frente_hacia);
    writeStyle(o, lot);

    const bool withQaIds = lot.annotation_document != nullptr;
    QJsonArray vertices;
    for (const Vertex& v : lot.vertices) {
        QJsonObject vo{{"pos"_L1, FileRead::vec3Array(v.pos)}, {"id"_L1, v.id}};
        if (withQaIds)
            vo.insert("qa_vertex_id"_L1, v.qa_vertex_id.toString(QUuid::WithoutBraces));
        if (std::fabs(v.bulge) > 1e-10)
            vo.insert("bulge"_L1, v.bulge);
        if (v.pos_pre_conversion)
            vo.insert("pos_pre_conversion"_L1, FileRead::vec3Array(*v.pos_pre_conversion));
        vertices.append(vo);
    }
    o.insert("vertices"_L1, vertices);

    lot.ensureMetrics();
    o.insert("metricas"_L1, QJsonObject{{"area"_L1, lot.area},
                                        {"perimetro"_L1, lot.perimetro},
                                        {"centro"_L1, FileRead::vec3Array(lot.centro)}});
    o.insert("is_ccw"_L1, lot.is_ccw);

    const QString datum = lot.datum_pre_conversion.trimmed();
    if (!datum.isEmpty())
        o.insert("datum_pre_conversion"_L1, datum);
    writeReport(o, lot);
    writeAnnotationSettings(o, lot);
    return o;
}

Lot lotRecordFromJson(const QJsonObject& o)
{
    Lot lot;
    const QJsonValue uuid = o.value("uuid"_L1);
    if (uuid.isString() && !uuid.toString().isEmpty())
        lot.uuid = uuid.toString();
    const QJsonValue name = o.value("display_name"_L1);
    lot.display_name = name.isString() ? name.toString() : FileRead::string(o, u"nombre"_s);
    const QJsonValue layer = o.value("nombre_capa"_L1);
    lot.nombre_capa = canonicalPhysicalLayerName(
        layer.isString() ? layer.toString() : FileRead::string(o, u"layer"_s));
    lot.id_lote = FileRead::string(o, u"id_lote"_s);
    lot.handle = FileRead::string(o, u"handle"_s);
    lot.source_type = FileRead::string(o, u"source_type"_s, u"dxf"_s);

    lot.is_visible = FileRead::boolean(o, u"is_visible"_s, true);
    lot.archived = FileRead::boolean(o, u"archived"_s, false);
    lot.es_servidumbre = FileRead::boolean(o, u"es_servidumbre"_s, false);
    lot.es_calle = FileRead::boolean(o, u"es_calle"_s, false);
    lot.labels_hidden = FileRead::boolean(o, u"labels_hidden"_s, false);
    lot._sent_to_background = FileRead::boolean(o, u"_sent_to_background"_s, false);
    readStyle(o, lot);
    readAnnotationSizes(o, lot);
    lot.frente_hacia = FileRead::string(o, u"frente_hacia"_s, u"Norte"_s);

    QList<Vertex> ring;
    const QJsonArray vertices = o.value("vertices"_L1).toArray();
    ring.reserve(vertices.size());
    for (const QJsonValue& vv : vertices) {
        const QJsonObject vo = vv.toObject();
        Vertex v;
        v.pos = readPosition(vo.value("pos"_L1)).value_or(Vec3{});
        if (vo.contains("qa_vertex_id"_L1))
            v.qa_vertex_id = QUuid::fromString(vo.value("qa_vertex_id"_L1).toString());
        v.id = FileRead::valueToText(vo.value("id"_L1));
        v.bulge = FileRead::number(vo, u"bulge"_s, 0.0);
        if (!std::isfinite(v.bulge))
            v.bulge = 0.0;
        if (vo.contains("pos_pre_conversion"_L1))
            v.pos_pre_conversion = readPosition(vo.value("pos_pre_conversion"_L1));
        ring.append(v);
    }
    lot.vertices = ring;
    lot.metrics_dirty = true;

    lot.datum_pre_conversion = FileRead::string(o, u"datum_pre_conversion"_s).trimmed();
    readReport(o, lot);
    readDirectrixOverrides(o, lot);

    if (!LotAnnotationEditing::decodeLotJson(lot, o)) {
        qCWarning(lcLotRecord).noquote()
            << "[Anotaciones] Ajustes de anotación inválidos; se conserva el cálculo automático";
    }
    return lot;
}

bool lotRecordCarriesRing(const QJsonValue& record)
{
    if (!record.isObject())
        return false;
    const QJsonValue vertices = record.toObject().value("vertices"_L1);
    if (!vertices.isArray())
        return false;
    const QJsonArray ring = vertices.toArray();
    for (const QJsonValue& v : ring) {
        if (v.isObject())
            return true;
    }
    return false;
}

} // namespace Corva
