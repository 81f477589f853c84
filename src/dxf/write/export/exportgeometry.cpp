#include "dxf/write/export/exportgeometry.h"

#include "dxf/write/dxfgeometry.h"
#include "dxf/write/dxflayername.h"
#include "dxf/write/export/exportjsonreaders.h"
#include "dxf/write/export/exportlayers.h"
#include "model/entities/cadlinetype.h"
#include "model/file/jsonfieldreaders.h"

namespace {

using Corva::FileRead::boolean;
using Corva::FileRead::integer;
using Corva::FileRead::number;
using Corva::FileRead::object;

QString text(const QJsonObject& o, const char* key) { return Corva::FileRead::string(o, QLatin1StringView(key)); }

// The keys both copies read alike.
template <typename Record>
void readCommon(const QJsonObject& o, Record& r)
{
    r.displayName = text(o, "display_name");
    r.sourceType = text(o, "source_type").trimmed().toLower();
    const QJsonValue gt = o.value(QLatin1StringView("geometry_type"));
    r.geometryType = (gt.isString() ? gt.toString() : QStringLiteral("polyline")).trimmed().toLower();
    r.visible = boolean(o, "visible", true);
    r.leader = object(o, "leader");
    r.hatch = object(o, "hatch");
    r.fillUsesEntityColor = boolean(o, "fill_uses_entity_color", false);
    r.polylineWidth = std::max(number(o, "polyline_width", 0.0), 0.0);
    r.radius = number(o, "radius", 0.0);
    r.nameCallout = Corva::BaseGeometryCallout::Settings::fromJson(object(o, "name_callout"));
    r.vertices = parseVertices(o.value(QLatin1StringView("vertices")));
}

// Fill rules; rgbReader is the copy's colour reader for "rgb".
template <typename Record, typename Reader>
void readFill(const QJsonObject& o, Record& r, Reader rgbReader)
{
    const QJsonObject s = object(o, "solid_fill");
    if (!s.isEmpty()) {
        const QJsonValue rgb = s.value(QLatin1StringView("rgb"));
        r.hasFill = (rgb.isArray() && rgb.toArray().size() >= 3) || s.contains(QLatin1StringView("r"));
    }
    r.fillColor = Corva::applySolidFillAlpha(rgbReader(s.value(QLatin1StringView("rgb"))), s);
    if (!r.fillColor.isValid())
        r.fillColor = solidFillComponentColor(s);
    if (!r.hasFill && boolean(o, "has_fill", false))
        r.hasFill = true;
    if (!r.fillColor.isValid()) {
        const qint32 fr = integer(o, "fill_r", -1), fg = integer(o, "fill_g", -1), fb = integer(o, "fill_b", -1);
        if (fr >= 0 && fg >= 0 && fb >= 0)
            r.fillColor = QColor(std::min(fr, 255), std::min(fg, 255), std::min(fb, 255),
                                 std::clamp(integer(o, "fill_alpha", 255), 0, 255));
    }
    if (!r.hatch.isEmpty())
        r.hasFill = boolean(o, "has_fill", true);
}

} // namespace

QColor modelJsonRgbColor(const QJsonArray& a)
{
    if (a.size() < 3)
        return {};
    auto comp = [](const QJsonValue& v) {
        const double d = v.toDouble(0.0);
        return (v.isDouble() && d == std::floor(d) && std::abs(d) <= 2147483647.0) ? qint64(d) : qint64(0);
    };
    const qint64 r = comp(a[0]), g = comp(a[1]), b = comp(a[2]);
    if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255)
        return {};
    return QColor(int(r), int(g), int(b));
}

QColor modelJsonRgbColor(const QJsonValue& value)
{
    if (value.isArray())
        return modelJsonRgbColor(value.toArray());
    if (value.isString()) {
        const QString s = value.toString().trimmed();
        return s.isEmpty() ? QColor() : QColor::fromString(s);
    }
    return {};
}

QColor solidFillComponentColor(const QJsonObject& s)
{
    if (!s.contains(QLatin1StringView("r")) || !s.contains(QLatin1StringView("g")) || !s.contains(QLatin1StringView("b")))
        return {};
    return QColor(std::clamp(integer(s, "r", 0), 0, 255), std::clamp(integer(s, "g", 0), 0, 255),
                  std::clamp(integer(s, "b", 0), 0, 255), std::clamp(integer(s, "a", 255), 0, 255));
}

QPointF jsonArrayToPointF(const QJsonValue& value)
{
    const QJsonArray a = value.toArray();
    return {a.size() > 0 ? a[0].toDouble(0.0) : 0.0, a.size() > 1 ? a[1].toDouble(0.0) : 0.0};
}

QList<ExportGeometry> parseBaseGeometries(const QJsonObject& payload)
{
    const QJsonArray list = payload.value(QLatin1StringView("base_geometries")).toArray();
    QList<ExportGeometry> out;
    out.reserve(list.size());
    for (const QJsonValue& v : list) {
        const QJsonObject o = v.toObject();
        ExportGeometry r;
        readCommon(o, r);
        r.id = text(o, "id").trimmed();
        r.subtipo = text(o, "subtipo").trimmed();
        r.entityType = text(o, "entity_type").toUpper();
        const QJsonValue ln = o.value(QLatin1StringView("layer_name"));
        r.layerName = (ln.isString() ? ln.toString() : text(o, "layer")).trimmed();
        r.dxfLayerName = Corva::normalizedDxfLayerName(r.layerName);
        readFill(o, r, [](const QJsonValue& rgb) { return jsonRgbColor(rgb); });

        r.color = jsonRgbColor(o.value(QLatin1StringView("color_rgb")));
        r.colorAci = integer(o, "color_aci", -1);
        const QString hex = text(o, "color_hex").trimmed();
        if (!hex.isEmpty())
            r.color = QColor::fromString(hex);
        if (r.color.isValid()) {
            r.colorAci = -1;
        } else {
            const qint32 cr = integer(o, "color_r", -1), cg = integer(o, "color_g", -1), cb = integer(o, "color_b", -1);
            if (cr >= 0 && cg >= 0 && cb >= 0 && cr <= 255 && cg <= 255 && cb <= 255) {
                r.color = QColor(cr, cg, cb);
                r.colorAci = -1;
            }
        }

        const double w = number(o, "stroke_width", 0.0);
        if (w > 0 && std::isfinite(w))
            r.lineWeight = int(std::clamp(std::floor(w * 100 + 0.5), 0.0, 211.0));

        const qint32 lt = integer(o, "linetype_override", -1);
        if (lt >= 0)
            r.linetypeName = Corva::cadLinetypeToString(Corva::CadLinetype(lt));
        const double s = number(o, "linetype_scale_override", number(o, "linetype_scale", 1.0));
        r.linetypeScale = (std::isfinite(s) && s > 0) ? std::max(std::min(s, 100.0), 0.05) : 1.0;

        if (!r.vertices.isEmpty())
            out.append(r);
    }
    return out;
}

QList<ModelExportGeometry> parseModelBaseGeometries(const QJsonObject& payload)
{
    const QJsonArray list = payload.value(QLatin1StringView("base_geometries")).toArray();
    QList<ModelExportGeometry> out;
    out.reserve(list.size());
    for (const QJsonValue& v : list) {
        const QJsonObject o = v.toObject();
        ModelExportGeometry r;
        readCommon(o, r);
        r.entityType = text(o, "entity_type").trimmed().toUpper();
        r.layerName = text(o, "layer_name").trimmed();
        r.dxfLayerName = Corva::normalizedDxfLayerName(r.layerName);
        readFill(o, r, [](const QJsonValue& rgb) { return modelJsonRgbColor(rgb.toArray()); });

        r.color = modelJsonRgbColor(o.value(QLatin1StringView("color_rgb")).toArray());
        if (!r.color.isValid()) {
            const qint32 cr = integer(o, "color_r", -1), cg = integer(o, "color_g", -1), cb = integer(o, "color_b", -1);
            if (cr >= 0 && cg >= 0 && cb >= 0)
                r.color = (cr <= 255 && cg <= 255 && cb <= 255) ? QColor(cr, cg, cb) : QColor();
            else
                r.color = QColor::fromString(text(o, "color_hex"));
        }
        r.colorAci = integer(o, "color_aci", -1);

        const double w = number(o, "stroke_width", -1.0);
        if (w > 0 && std::isfinite(w))
            r.lineWeight = snapDxfLineWeightCode(int(std::min(std::floor(w * 100 + 0.5), 1e6)));
        r.linetypeOverride = integer(o, "linetype_override", -1);
        r.linetypeScaleOverride = number(o, "linetype_scale_override", 0.0);

        r.startAngle = number(o, "start_angle", 0.0);
        r.endAngle = number(o, "end_angle", 360.0);
        r.majorAxisX = number(o, "major_axis_x", 0.0);
        r.majorAxisY = number(o, "major_axis_y", 0.0);
        r.minorRatio = number(o, "minor_ratio", 1.0);
        r.startParam = number(o, "start_param", 0.0);
        r.endParam = number(o, "end_param", 2 * M_PI);
        r.pointLabel = text(o, "point_label").trimmed();
        r.pointDescription = text(o, "point_description").trimmed();

        if (!r.vertices.isEmpty())
            out.append(r);
    }
    return out;
}
