#include "model/file/basegeometryjson.h"

#include "model/layers/layername.h"
#include "model/entities/modelleader.h"

#include <cmath>

namespace Corva {

namespace {

using namespace FileRead;

const QString kStreetProjection = QStringLiteral("street_projection");

QString writtenGeometryType(const QString& stored)
{
    const QString t = stored.trimmed().toLower();
    return t.isEmpty() ? QStringLiteral("polyline") : t;
}

QString readGeometryType(const QJsonObject& o)
{
    const QString t =
        string(o, QStringLiteral("geometry_type"), QStringLiteral("polyline")).trimmed().toLower();
    if (t == QLatin1String("point") || t == QLatin1String("circle") ||
        t == QLatin1String("polygon"))
        return t;
    return QStringLiteral("polyline");
}

} // namespace

QJsonObject baseGeometryVertexToJson(const Vertex& v)
{
    QJsonObject o;
    o.insert(QStringLiteral("pos"), vec3Array(v.pos));
    if (!v.id.trimmed().isEmpty())
        o.insert(QStringLiteral("id"), v.id);
    if (std::fabs(v.bulge) > 1e-10)
        o.insert(QStringLiteral("bulge"), v.bulge);
    if (v.pos_pre_conversion)
        o.insert(QStringLiteral("pos_pre_conversion"), vec3Array(*v.pos_pre_conversion));
    return o;
}

Vertex baseGeometryVertexFromJson(const QJsonObject& o)
{
    Vertex v; // a fresh QA identifier: identities are never read from the file
    if (const auto p = vec3(o.value(QLatin1String("pos"))))
        v.pos = *p;
    v.id = valueToText(o.value(QLatin1String("id")));
    v.bulge = number(o, QStringLiteral("bulge"), 0.0);
    if (const auto p = vec3(o.value(QLatin1String("pos_pre_conversion"))))
        v.pos_pre_conversion = *p;
    return v;
}

QJsonObject baseGeometryToJson(const LineData& line)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), line.id);
    QJsonArray vertices;
    for (const Vertex& v : line.vertices)
        vertices.append(baseGeometryVertexToJson(v));
    o.insert(QStringLiteral("vertices"), vertices);
    o.insert(QStringLiteral("display_name"), line.display_name);
    o.insert(QStringLiteral("layer"), line.layer);
    o.insert(QStringLiteral("source_type"), line.source_type);
    o.insert(QStringLiteral("geometry_type"), writtenGeometryType(line.geometry_type));
    if (!line.entity_type.trimmed().isEmpty())
        o.insert(QStringLiteral("entity_type"), line.entity_type.trimmed());
    if (line.radius > 0.0)
        o.insert(QStringLiteral("radius"), line.radius);
    if (std::fabs(line.start_angle) > 1e-12)
        o.insert(QStringLiteral("start_angle"), line.start_angle);
    if (std::fabs(line.end_angle - 360.0) > 1e-12)
        o.insert(QStringLiteral("end_angle"), line.end_angle);
    if (std::fabs(line.major_axis_x) > 1e-12 || std::fabs(line.major_axis_y) > 1e-12) {
        o.insert(QStringLiteral("major_axis_x"), line.major_axis_x);
        o.insert(QStringLiteral("major_axis_y"), line.major_axis_y);
    }
    if (std::fabs(line.minor_ratio - 1.0) > 1e-12)
        o.insert(QStringLiteral("minor_ratio"), line.minor_ratio);
    if (!line.point_label.trimmed().isEmpty())
        o.insert(QStringLiteral("point_label"), line.point_label);
    if (!line.point_description.trimmed().isEmpty())
        o.insert(QStringLiteral("point_description"), line.point_description);
    if (!(line.name_callout == BaseGeometryCallout::Settings()))
        o.insert(QStringLiteral("name_callout"), line.name_callout.toJson());
    if (line.subtipo)
        o.insert(QStringLiteral("subtipo"), *line.subtipo);
    o.insert(QStringLiteral("is_visible"), line.is_visible);
    if (line.color_aci >= 0)
        o.insert(QStringLiteral("color_aci"), line.color_aci);
    if (line.color_r >= 0)
        o.insert(QStringLiteral("color_rgb"), QJsonArray{line.color_r, line.color_g, line.color_b});
    if (line.stroke_width > 0.0)
        o.insert(QStringLiteral("stroke_width"), line.stroke_width);
    if (line.polyline_width > 0.0)
        o.insert(QStringLiteral("polyline_width"), line.polyline_width);
    if (line.linetype_override >= 0)
        o.insert(QStringLiteral("linetype_override"), line.linetype_override);
    if (line.linetype_scale_override > 0.0)
        o.insert(QStringLiteral("linetype_scale_override"), line.linetype_scale_override);
    if (line.source_type == kStreetProjection) {
        o.insert(QStringLiteral("projection_category"),
                 line.projection_category == QLatin1String("first") ? QStringLiteral("first")
                                                                    : QStringLiteral("normal"));
        const QString street = line.projection_street_text.trimmed();
        if (!street.isEmpty())
            o.insert(QStringLiteral("projection_street_text"), street);
    }
    if (!line.attr_names.isEmpty() && line.attr_names.size() == line.attr_values.size()) {
        o.insert(QStringLiteral("attr_names"), QJsonArray::fromStringList(line.attr_names));
        o.insert(QStringLiteral("attr_values"), QJsonArray::fromStringList(line.attr_values));
    }
    if (!line.leader.isEmpty())
        o.insert(QStringLiteral("leader"), ModelLeader::data(line));
    if (!line.hatch.isEmpty()) {
        o.insert(QStringLiteral("hatch"), line.hatch);
        o.insert(QStringLiteral("has_fill"), line.has_fill);
    }
    o.insert(QStringLiteral("fill_uses_entity_color"), line.fill_uses_entity_color);
    if (line.has_fill) {
        o.insert(QStringLiteral("solid_fill"), QJsonObject{{QStringLiteral("r"), line.fill_r},
                                                           {QStringLiteral("g"), line.fill_g},
                                                           {QStringLiteral("b"), line.fill_b},
                                                           {QStringLiteral("a"), line.fill_alpha}});
    }
    return o;
}

QJsonArray baseGeometryListToJson(const QList<LineData>& lines)
{
    QJsonArray a;
    for (const LineData& line : lines)
        a.append(baseGeometryToJson(line));
    return a;
}

void BaseGeometryReader::reserve(qsizetype count)
{
    m_ids.reserve(count);
}

LineData BaseGeometryReader::read(const QJsonValue& element, qsizetype index)
{
    const QJsonObject o = element.toObject();
    LineData line;
    line.id = m_ids.take(string(o, QStringLiteral("id")), QStringLiteral("CAD_BASE_"), index);
    line.display_name = string(o, QStringLiteral("display_name"));
    line.layer = canonicalPhysicalLayerName(string(o, QStringLiteral("layer")));
    line.source_type = string(o, QStringLiteral("source_type"));
    line.geometry_type = readGeometryType(o);
    line.entity_type = string(o, QStringLiteral("entity_type"));
    line.radius = number(o, QStringLiteral("radius"), 0.0);
    line.start_angle = number(o, QStringLiteral("start_angle"), 0.0);
    line.end_angle = number(o, QStringLiteral("end_angle"), 360.0);
    line.major_axis_x = number(o, QStringLiteral("major_axis_x"), 0.0);
    line.major_axis_y = number(o, QStringLiteral("major_axis_y"), 0.0);
    line.minor_ratio = number(o, QStringLiteral("minor_ratio"), 1.0);
    line.point_label = string(o, QStringLiteral("point_label"));
    line.point_description = string(o, QStringLiteral("point_description"));
    line.name_callout =
        BaseGeometryCallout::Settings::fromJson(object(o, QStringLiteral("name_callout")));
    const QJsonValue subtipo = o.value(QLatin1String("subtipo"));
    if (subtipo.isString())
        line.subtipo = subtipo.toString().trimmed();
    line.is_visible = boolean(o, QStringLiteral("is_visible"), true);
    line.color_aci = integer(o, QStringLiteral("color_aci"), -1);
    const QJsonValue rgb = o.value(QLatin1String("color_rgb"));
    if (rgb.isArray() && rgb.toArray().size() >= 3) {
        const QJsonArray a = rgb.toArray();
        line.color_r = integerValue(a.at(0), -1);
        line.color_g = integerValue(a.at(1), -1);
        line.color_b = integerValue(a.at(2), -1);
    }
    // Absent means none: the record's own default width is for new drawings only.
    line.stroke_width = number(o, QStringLiteral("stroke_width"), 0.0);
    line.polyline_width = number(o, QStringLiteral("polyline_width"), 0.0);
    if (line.polyline_width < 0.0)
        line.polyline_width = 0.0;
    line.linetype_override = integer(o, QStringLiteral("linetype_override"), -1);
    line.linetype_scale_override = number(o, QStringLiteral("linetype_scale_override"), 0.0);
    if (o.contains(QLatin1String("attr_names"))) {
        line.attr_names = stringList(array(o, QStringLiteral("attr_names")));
        line.attr_values = stringList(array(o, QStringLiteral("attr_values")));
        if (line.attr_names.size() != line.attr_values.size()) {
            line.attr_names.clear();
            line.attr_values.clear();
        }
    }
    line.projection_category = string(o, QStringLiteral("projection_category"));
    line.projection_street_text = string(o, QStringLiteral("projection_street_text"));
    if (line.source_type == kStreetProjection && line.projection_category.trimmed().isEmpty())
        line.projection_category = QStringLiteral("normal");
    if (o.contains(QLatin1String("solid_fill"))) {
        const QJsonObject fill = object(o, QStringLiteral("solid_fill"));
        line.has_fill = true;
        line.fill_r = integer(fill, QStringLiteral("r"), 200);
        line.fill_g = integer(fill, QStringLiteral("g"), 200);
        line.fill_b = integer(fill, QStringLiteral("b"), 200);
        line.fill_alpha = integer(fill, QStringLiteral("a"), 255);
    }
    line.leader = object(o, QStringLiteral("leader"));
    line.hatch = object(o, QStringLiteral("hatch"));
    if (!line.hatch.isEmpty())
        line.has_fill = boolean(o, QStringLiteral("has_fill"), true);
    line.fill_uses_entity_color = boolean(o, QStringLiteral("fill_uses_entity_color"), false);
    const QJsonArray vertices = array(o, QStringLiteral("vertices"));
    line.vertices.reserve(vertices.size());
    for (const QJsonValue& v : vertices)
        line.vertices.append(baseGeometryVertexFromJson(v.toObject()));
    normalizeManualCircleLineData(line);
    return line;
}

void readBaseGeometryList(const QJsonValue& section, QList<LineData>& lines)
{
    if (!section.isArray())
        return;
    const QJsonArray a = section.toArray();
    BaseGeometryReader reader;
    reader.reserve(a.size());
    lines.reserve(lines.size() + a.size());
    for (qsizetype i = 0; i < a.size(); ++i)
        lines.append(reader.read(a.at(i), i));
}

void normalizeManualCircleLineData(LineData& line)
{
    if (isCircleLineData(line) && line.radius > 0.0 && !line.vertices.isEmpty()) {
        line.geometry_type = QStringLiteral("circle");
        line.entity_type = QStringLiteral("CIRCLE");
        line.has_fill = false;
        return;
    }
    if (line.entity_type.trimmed().toUpper() == QLatin1String("CIRCLE")) {
        line.geometry_type = QStringLiteral("circle");
        return;
    }
    const QString source = line.source_type.trimmed();
    if ((source != QLatin1String("manual_circle_diameter") &&
         source != QLatin1String("manual_circle_radius")) ||
        line.vertices.size() < 12)
        return;
    const double n = double(line.vertices.size());
    double cx = 0.0;
    double cy = 0.0;
    for (const Vertex& v : line.vertices) {
        cx += v.pos.x;
        cy += v.pos.y;
    }
    cx /= n;
    cy /= n;
    double r = 0.0;
    for (const Vertex& v : line.vertices)
        r += std::hypot(v.pos.x - cx, v.pos.y - cy);
    r /= n;
    if (!(r > 1e-9))
        return;
    const double tolerance = std::max(0.002 * r, 1e-6);
    for (const Vertex& v : line.vertices) {
        if (!(std::fabs(std::hypot(v.pos.x - cx, v.pos.y - cy) - r) <= tolerance))
            return;
    }
    Vertex centre;
    centre.pos = Vec3{cx, cy, line.vertices.first().pos.z};
    centre.id = QStringLiteral("C");
    line.vertices = {centre};
    line.geometry_type = QStringLiteral("circle");
    line.entity_type = QStringLiteral("CIRCLE");
    line.radius = r;
    line.has_fill = false;
}

} // namespace Corva
