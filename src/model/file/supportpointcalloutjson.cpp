#include "model/file/supportpointcalloutjson.h"

#include "model/file/jsonfieldreaders.h"
#include "model/layers/layername.h"

#include <algorithm>

namespace Corva {

namespace {

using namespace FileRead;

QString symbolStyle(const QString& text)
{
    const QString s = text.trimmed().toLower();
    if (s == QLatin1String("sin_simbolo") || s == QLatin1String("none") ||
        s.startsWith(QLatin1String("ningun")))
        return QStringLiteral("ninguno");
    if (s == QLatin1String("bm"))
        return QStringLiteral("bm");
    return QStringLiteral("geodesico");
}

} // namespace

QJsonObject supportPointCalloutToJson(const SupportPointCallout& c)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), c.id);
    o.insert(QStringLiteral("name"), c.name);
    o.insert(QStringLiteral("point"), vec3Array(c.point));
    o.insert(QStringLiteral("label_pos"), vec3Array(c.label_pos));
    o.insert(QStringLiteral("symbol_style"), c.symbol_style);
    o.insert(QStringLiteral("box_style"), c.box_style);
    o.insert(QStringLiteral("font_family"), c.font_family);
    o.insert(QStringLiteral("text_height"), c.text_height);
    o.insert(QStringLiteral("symbol_size"), c.symbol_size);
    o.insert(QStringLiteral("scale"), c.scale);
    o.insert(QStringLiteral("text_color_hex"), c.text_color_hex);
    o.insert(QStringLiteral("leader_color_hex"), c.leader_color_hex);
    o.insert(QStringLiteral("box_color_hex"), c.box_color_hex);
    o.insert(QStringLiteral("symbol_color_hex"), c.symbol_color_hex);
    o.insert(QStringLiteral("coord_decimals"), c.coord_decimals);
    o.insert(QStringLiteral("elev_decimals"), c.elev_decimals);
    o.insert(QStringLiteral("show_coordinates"), c.show_coordinates);
    o.insert(QStringLiteral("show_elevation"), c.show_elevation);
    o.insert(QStringLiteral("elevation_mode"), c.elevation_mode);
    o.insert(QStringLiteral("has_orthometric_height"), c.has_orthometric_height);
    if (c.has_orthometric_height)
        o.insert(QStringLiteral("orthometric_height"), c.orthometric_height);
    o.insert(QStringLiteral("has_ellipsoidal_height"), c.has_ellipsoidal_height);
    if (c.has_ellipsoidal_height)
        o.insert(QStringLiteral("ellipsoidal_height"), c.ellipsoidal_height);
    o.insert(QStringLiteral("layer"), c.layer);
    o.insert(QStringLiteral("is_visible"), c.is_visible);
    return o;
}

QJsonArray supportPointCalloutListToJson(const QList<SupportPointCallout>& callouts)
{
    QJsonArray a;
    for (const SupportPointCallout& c : callouts)
        a.append(supportPointCalloutToJson(c));
    return a;
}

SupportPointCallout supportPointCalloutFromJson(const QJsonObject& o)
{
    SupportPointCallout c;
    c.id = string(o, QStringLiteral("id"));
    c.name = string(o, QStringLiteral("name"));
    if (const auto p = vec3(o.value(QLatin1String("point"))))
        c.point = *p;
    c.label_pos = Vec3{c.point.x + 12.0, c.point.y + 8.0, c.point.z};
    const QJsonValue label = o.value(QLatin1String("label_pos"));
    if (const auto p = vec3(label)) {
        c.label_pos = *p;
        if (label.toArray().size() == 2)
            c.label_pos.z = c.point.z;
    }
    c.symbol_style = symbolStyle(string(o, QStringLiteral("symbol_style"), c.symbol_style));
    const QString box = string(o, QStringLiteral("box_style"), c.box_style).trimmed().toLower();
    c.box_style = box == QLatin1String("rectangular") ? box : QStringLiteral("biselada");
    c.font_family = string(o, QStringLiteral("font_family"), c.font_family).trimmed();
    if (c.font_family.isEmpty() ||
        c.font_family.compare(QLatin1String("Arial Narrow"), Qt::CaseInsensitive) == 0)
        c.font_family = QStringLiteral("Arial");
    // std::max keeps a NaN out: max(NaN, floor) is the floor only when the floor comes first.
    c.text_height = std::max(0.05, number(o, QStringLiteral("text_height"), 0.7));
    c.symbol_size = std::max(0.0, number(o, QStringLiteral("symbol_size"), 0.0));
    c.scale = 1.0; // the stored scale is never read
    c.text_color_hex = string(o, QStringLiteral("text_color_hex"), c.text_color_hex);
    c.leader_color_hex = string(o, QStringLiteral("leader_color_hex"), c.leader_color_hex);
    c.box_color_hex = string(o, QStringLiteral("box_color_hex"), c.box_color_hex);
    c.symbol_color_hex = string(o, QStringLiteral("symbol_color_hex"), c.symbol_color_hex);
    c.coord_decimals = std::clamp(integer(o, QStringLiteral("coord_decimals"), 4), 0, 8);
    c.elev_decimals = std::clamp(integer(o, QStringLiteral("elev_decimals"), 3), 0, 8);
    c.show_coordinates = boolean(o, QStringLiteral("show_coordinates"), true);
    c.show_elevation = boolean(o, QStringLiteral("show_elevation"), true);
    const QString mode =
        string(o, QStringLiteral("elevation_mode"), c.elevation_mode).trimmed().toLower();
    c.elevation_mode = mode == QLatin1String("ellipsoidal") || mode == QLatin1String("orthometric")
                           ? mode
                           : QStringLiteral("manual");
    c.has_orthometric_height = boolean(o, QStringLiteral("has_orthometric_height"),
                                       o.contains(QLatin1String("orthometric_height")));
    c.orthometric_height = number(o, QStringLiteral("orthometric_height"), 0.0);
    c.has_ellipsoidal_height = boolean(o, QStringLiteral("has_ellipsoidal_height"),
                                       o.contains(QLatin1String("ellipsoidal_height")));
    c.ellipsoidal_height = number(o, QStringLiteral("ellipsoidal_height"), 0.0);
    c.layer = canonicalPhysicalLayerName(string(o, QStringLiteral("layer"), c.layer));
    c.is_visible = boolean(o, QStringLiteral("is_visible"), true);
    return c;
}

void readSupportPointCallouts(const QJsonObject& root, QList<SupportPointCallout>& callouts)
{
    QJsonValue section;
    if (root.contains(QLatin1String("support_point_callouts_data")))
        section = root.value(QLatin1String("support_point_callouts_data"));
    else if (root.contains(QLatin1String("puntos_apoyo_data")))
        section = root.value(QLatin1String("puntos_apoyo_data"));
    else
        return;
    const QJsonArray a = section.toArray();
    callouts.reserve(callouts.size() + a.size());
    for (const QJsonValue& v : a) {
        if (v.isObject())
            callouts.append(supportPointCalloutFromJson(v.toObject()));
    }
}

} // namespace Corva
