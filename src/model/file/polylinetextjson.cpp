#include "model/file/polylinetextjson.h"

#include "model/file/jsonfieldreaders.h"
#include "model/layers/layername.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

using namespace FileRead;

bool isStreetProjection(const QString& sourceType, const QString& type)
{
    return sourceType == QLatin1String("street_projection") ||
           type == QLatin1String("street_projection") ||
           type == QLatin1String("street_projection_first");
}

// Curved when a side other than the last entry (which belongs to no side) bends.
bool bulgesAreCurved(const QList<double>& bulges)
{
    for (qsizetype i = 0; i + 1 < bulges.size(); ++i) {
        if (std::fabs(bulges.at(i)) > 1e-10)
            return true;
    }
    return false;
}

} // namespace

QJsonObject polylineToJson(const PolylineData& p)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), p.id);
    o.insert(QStringLiteral("display_name"), p.display_name);
    o.insert(QStringLiteral("type"), p.type);
    o.insert(QStringLiteral("source_type"), p.source_type);
    o.insert(QStringLiteral("layer"), p.layer);
    o.insert(QStringLiteral("is_visible"), p.is_visible);
    if (p.color_r >= 0 && p.color_g >= 0 && p.color_b >= 0) {
        o.insert(
            QStringLiteral("color_hex"),
            QColor(std::min(p.color_r, 255), std::min(p.color_g, 255), std::min(p.color_b, 255))
                .name(QColor::HexRgb)
                .toLower());
        o.insert(QStringLiteral("color_r"), p.color_r);
        o.insert(QStringLiteral("color_g"), p.color_g);
        o.insert(QStringLiteral("color_b"), p.color_b);
    }
    if (p.stroke_width > 0.0)
        o.insert(QStringLiteral("stroke_width"), p.stroke_width);
    if (p.linetype_override >= 0)
        o.insert(QStringLiteral("linetype_override"), p.linetype_override);
    if (p.linetype_scale_override > 0.0)
        o.insert(QStringLiteral("linetype_scale_override"), p.linetype_scale_override);
    if (isStreetProjection(p.source_type, p.type)) {
        o.insert(QStringLiteral("projection_category"), p.isFirstCategoryProjection()
                                                            ? QStringLiteral("first")
                                                            : QStringLiteral("normal"));
        const QString street = p.projection_street_text.trimmed();
        if (!street.isEmpty())
            o.insert(QStringLiteral("projection_street_text"), street);
    }
    if (p.has_fill) {
        o.insert(QStringLiteral("solid_fill"), QJsonObject{{QStringLiteral("r"), p.fill_r},
                                                           {QStringLiteral("g"), p.fill_g},
                                                           {QStringLiteral("b"), p.fill_b},
                                                           {QStringLiteral("a"), p.fill_alpha}});
    }
    QJsonArray points;
    for (const Vec3& v : p.points)
        points.append(vec3Array(v));
    o.insert(QStringLiteral("points"), points);
    if (!p.label_offsets.isEmpty())
        o.insert(QStringLiteral("label_offsets"), p.label_offsets);
    if (p.bulges.size() == p.points.size() && bulgesAreCurved(p.bulges)) {
        QJsonArray bulges;
        for (double b : p.bulges)
            bulges.append(b);
        o.insert(QStringLiteral("bulges"), bulges);
    }
    return o;
}

QJsonArray polylineListToJson(const QList<PolylineData>& polylines)
{
    QJsonArray a;
    for (const PolylineData& p : polylines)
        a.append(polylineToJson(p));
    return a;
}

void readPolylineList(const QJsonValue& section, QList<PolylineData>& polylines)
{
    if (!section.isArray())
        return;
    const QJsonArray a = section.toArray();
    IdRegistry ids;
    ids.reserve(a.size());
    polylines.reserve(polylines.size() + a.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QJsonObject o = a.at(i).toObject();
        PolylineData p;
        p.id = ids.take(string(o, QStringLiteral("id")), QStringLiteral("CAD_POLYLINE_"), i);
        p.display_name = string(o, QStringLiteral("display_name"));
        p.type = string(o, QStringLiteral("type"));
        p.source_type = string(o, QStringLiteral("source_type"));
        p.layer = canonicalPhysicalLayerName(string(o, QStringLiteral("layer")));
        p.is_visible = boolean(o, QStringLiteral("is_visible"), true);
        const QColor c = QColor::fromString(string(o, QStringLiteral("color_hex")));
        if (c.isValid()) {
            p.color_r = c.red();
            p.color_g = c.green();
            p.color_b = c.blue();
        } else if (o.contains(QLatin1String("color_r")) || o.contains(QLatin1String("color_g")) ||
                   o.contains(QLatin1String("color_b"))) {
            const int r = integer(o, QStringLiteral("color_r"), -1);
            const int g = integer(o, QStringLiteral("color_g"), -1);
            const int b = integer(o, QStringLiteral("color_b"), -1);
            if (r >= 0 && g >= 0 && b >= 0) {
                p.color_r = std::min(r, 255);
                p.color_g = std::min(g, 255);
                p.color_b = std::min(b, 255);
            }
        }
        p.stroke_width = number(o, QStringLiteral("stroke_width"), 0.0);
        p.linetype_override = integer(o, QStringLiteral("linetype_override"), -1);
        p.linetype_scale_override = number(o, QStringLiteral("linetype_scale_override"), 0.0);
        p.projection_category = string(o, QStringLiteral("projection_category"));
        p.projection_street_text = string(o, QStringLiteral("projection_street_text"));
        if (isStreetProjection(p.source_type, p.type) && p.projection_category.trimmed().isEmpty())
            p.projection_category = p.type == QLatin1String("street_projection_first")
                                        ? QStringLiteral("first")
                                        : QStringLiteral("normal");
        if (o.contains(QLatin1String("solid_fill"))) {
            const QJsonObject fill = object(o, QStringLiteral("solid_fill"));
            p.has_fill = true;
            p.fill_r = integer(fill, QStringLiteral("r"), 200);
            p.fill_g = integer(fill, QStringLiteral("g"), 200);
            p.fill_b = integer(fill, QStringLiteral("b"), 200);
            p.fill_alpha = integer(fill, QStringLiteral("a"), 255);
        }
        const QJsonArray points = array(o, QStringLiteral("points"));
        p.points.reserve(points.size());
        for (const QJsonValue& v : points) {
            if (const auto pos = vec3(v))
                p.points.append(*pos);
        }
        p.label_offsets = object(o, QStringLiteral("label_offsets"));
        const QJsonArray bulges = array(o, QStringLiteral("bulges"));
        if (!bulges.isEmpty() && bulges.size() == p.points.size()) {
            p.bulges.reserve(bulges.size());
            for (const QJsonValue& v : bulges) {
                const double b = numberValue(v, 0.0);
                p.bulges.append(std::isfinite(b) ? b : 0.0);
            }
            if (!bulgesAreCurved(p.bulges))
                p.bulges.clear();
        }
        polylines.append(p);
    }
}

QJsonObject cadTextToJson(const TextData& t)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), t.id);
    o.insert(QStringLiteral("content"), t.content);
    o.insert(QStringLiteral("pos"), vec3Array(t.pos));
    o.insert(QStringLiteral("height"), t.height);
    o.insert(QStringLiteral("width"), t.width);
    o.insert(QStringLiteral("width_factor"), t.width_factor);
    o.insert(QStringLiteral("line_spacing_factor"), t.line_spacing_factor);
    o.insert(QStringLiteral("rotation"), t.rotation);
    o.insert(QStringLiteral("font_family"), t.font_family);
    const QString alignment = t.alignment.trimmed();
    o.insert(QStringLiteral("alignment"), alignment.isEmpty() ? QStringLiteral("left") : alignment);
    if (t.bold)
        o.insert(QStringLiteral("bold"), true);
    if (t.italic)
        o.insert(QStringLiteral("italic"), true);
    if (!t.color_hex.trimmed().isEmpty())
        o.insert(QStringLiteral("color_hex"), t.color_hex.trimmed());
    o.insert(QStringLiteral("source_type"), t.source_type);
    o.insert(QStringLiteral("layer"), t.layer);
    o.insert(QStringLiteral("is_visible"), t.is_visible);
    if (t.attachment_point != 7)
        o.insert(QStringLiteral("attachment_point"), t.attachment_point);
    if (!t.cad_text_data.isEmpty())
        o.insert(QStringLiteral("cad_text_data"), t.cad_text_data);
    return o;
}

QJsonArray cadTextListToJson(const QList<TextData>& texts)
{
    QJsonArray a;
    for (const TextData& t : texts)
        a.append(cadTextToJson(t));
    return a;
}

void readCadTextList(const QJsonValue& section, QList<TextData>& texts)
{
    if (!section.isArray())
        return;
    const QJsonArray a = section.toArray();
    IdRegistry ids;
    ids.reserve(a.size());
    texts.reserve(texts.size() + a.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!a.at(i).isObject())
            continue;
        const QJsonObject o = a.at(i).toObject();
        TextData t;
        t.id = ids.take(string(o, QStringLiteral("id")), QStringLiteral("CAD_TEXT_"), i);
        t.content = string(o, QStringLiteral("content"));
        if (const auto pos = vec3(o.value(QLatin1String("pos"))))
            t.pos = *pos;
        t.height = number(o, QStringLiteral("height"), 2.5);
        t.width = number(o, QStringLiteral("width"), 0.0);
        const double wf = number(o, QStringLiteral("width_factor"), 1.0);
        t.width_factor = std::isfinite(wf) && wf > 0.0 ? wf : 1.0;
        const double ls = number(o, QStringLiteral("line_spacing_factor"), 1.0);
        t.line_spacing_factor = std::isfinite(ls) && ls >= 0.5 ? ls : 1.0;
        t.rotation = number(o, QStringLiteral("rotation"), 0.0);
        t.font_family = string(o, QStringLiteral("font_family"), QStringLiteral("Arial"));
        const QString alignment =
            string(o, QStringLiteral("alignment"), QStringLiteral("left")).trimmed().toLower();
        t.alignment = alignment == QLatin1String("center") || alignment == QLatin1String("right")
                          ? alignment
                          : QStringLiteral("left");
        t.bold = boolean(o, QStringLiteral("bold"), false);
        t.italic = boolean(o, QStringLiteral("italic"), false);
        t.color_hex = string(o, QStringLiteral("color_hex"));
        t.source_type = string(o, QStringLiteral("source_type"), QStringLiteral("manual"));
        t.layer = canonicalPhysicalLayerName(
            string(o, QStringLiteral("layer"), QStringLiteral("Textos")));
        t.is_visible = boolean(o, QStringLiteral("is_visible"), true);
        t.attachment_point = integer(o, QStringLiteral("attachment_point"), 7);
        t.cad_text_data = object(o, QStringLiteral("cad_text_data"));
        texts.append(t);
    }
}

QJsonObject surveyCsvSchemaToJson(const SurveyCsvSchema& s)
{
    QJsonObject o;
    o.insert(QStringLiteral("column_order"), QJsonArray::fromStringList(s.column_order));
    o.insert(QStringLiteral("id_header"), s.id_header);
    o.insert(QStringLiteral("east_header"), s.east_header);
    o.insert(QStringLiteral("north_header"), s.north_header);
    o.insert(QStringLiteral("z_header"), s.z_header);
    o.insert(QStringLiteral("descr_header"), s.descr_header);
    o.insert(QStringLiteral("lat_header"), s.lat_header);
    o.insert(QStringLiteral("lon_header"), s.lon_header);
    o.insert(QStringLiteral("delimiter"), QString(s.delimiter));
    return o;
}

SurveyCsvSchema surveyCsvSchemaFromJson(const QJsonObject& o)
{
    SurveyCsvSchema s;
    s.column_order = stringList(array(o, QStringLiteral("column_order")));
    s.id_header = string(o, QStringLiteral("id_header"));
    s.east_header = string(o, QStringLiteral("east_header"));
    s.north_header = string(o, QStringLiteral("north_header"));
    s.z_header = string(o, QStringLiteral("z_header"));
    s.descr_header = string(o, QStringLiteral("descr_header"));
    s.lat_header = string(o, QStringLiteral("lat_header"));
    s.lon_header = string(o, QStringLiteral("lon_header"));
    const QString delimiter = string(o, QStringLiteral("delimiter"));
    s.delimiter = delimiter.isEmpty() ? QLatin1Char(',') : delimiter.at(0);
    return s;
}

void writeSurveyCsvSchemas(const SurveyCsvSchema& defaultSchema,
                           const QMap<QString, SurveyCsvSchema>& byLayer, QJsonObject& root)
{
    if (!defaultSchema.column_order.isEmpty())
        root.insert(QStringLiteral("puntos_csv_schema"), surveyCsvSchemaToJson(defaultSchema));
    QJsonObject layers;
    for (auto it = byLayer.cbegin(); it != byLayer.cend(); ++it) {
        if (!it.value().column_order.isEmpty())
            layers.insert(it.key(), surveyCsvSchemaToJson(it.value()));
    }
    if (!layers.isEmpty())
        root.insert(QStringLiteral("puntos_csv_schemas_by_layer"), layers);
}

void readSurveyCsvSchemas(const QJsonObject& root, SurveyCsvSchema& defaultSchema,
                          QMap<QString, SurveyCsvSchema>& byLayer)
{
    defaultSchema = SurveyCsvSchema();
    byLayer.clear();
    if (root.contains(QLatin1String("puntos_csv_schema")))
        defaultSchema =
            surveyCsvSchemaFromJson(root.value(QLatin1String("puntos_csv_schema")).toObject());
    if (!root.contains(QLatin1String("puntos_csv_schemas_by_layer")))
        return;
    const QJsonObject layers = root.value(QLatin1String("puntos_csv_schemas_by_layer")).toObject();
    for (auto it = layers.constBegin(); it != layers.constEnd(); ++it) {
        const SurveyCsvSchema s = surveyCsvSchemaFromJson(it.value().toObject());
        if (!s.column_order.isEmpty())
            byLayer.insert(canonicalPhysicalLayerName(it.key()), s);
    }
}

} // namespace Corva
