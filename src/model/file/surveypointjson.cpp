#include "model/file/surveypointjson.h"

#include "model/file/jsonfieldreaders.h"
#include "model/entities/surveypointshape.h"
#include "model/entities/surveypointuuid.h"

#include <QColor>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

using namespace FileRead;

const QString kDefaultLayer = QStringLiteral("Puntos CSV");

QString hexColour(int r, int g, int b)
{
    return QColor(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255))
        .name(QColor::HexRgb)
        .toLower();
}

void writeColour(QJsonObject& o, const QString& prefix, int r, int g, int b)
{
    if (r < 0 || g < 0 || b < 0)
        return;
    o.insert(prefix + QStringLiteral("_hex"), hexColour(r, g, b));
    o.insert(prefix + QStringLiteral("_r"), r);
    o.insert(prefix + QStringLiteral("_g"), g);
    o.insert(prefix + QStringLiteral("_b"), b);
}

// A colour given as text wins; only without text do the three components count, and then
// only when all three are present as 0 or more.
void readColour(const QJsonObject& o, const QString& prefix, int& r, int& g, int& b)
{
    r = g = b = -1;
    const QString hex = string(o, prefix + QStringLiteral("_hex")).trimmed();
    if (!hex.isEmpty()) {
        const QColor c = QColor::fromString(hex);
        if (c.isValid()) {
            r = c.red();
            g = c.green();
            b = c.blue();
        }
        return;
    }
    const int rr = integer(o, prefix + QStringLiteral("_r"), -1);
    const int gg = integer(o, prefix + QStringLiteral("_g"), -1);
    const int bb = integer(o, prefix + QStringLiteral("_b"), -1);
    if (rr < 0 || gg < 0 || bb < 0)
        return;
    r = std::min(rr, 255);
    g = std::min(gg, 255);
    b = std::min(bb, 255);
}

int readSlot(const QJsonObject& o, const QString& key)
{
    const int slot = integer(o, key, -1);
    return slot >= 0 && slot <= 7 ? slot : -1;
}

QString freshUuid(const QSet<QString>& used)
{
    QString id;
    // A version-4 collision is practically impossible; the bound only keeps the loop finite.
    for (int attempt = 0; attempt < 64; ++attempt) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
        if (!used.contains(id))
            break;
    }
    return id;
}

} // namespace

QJsonObject surveyPointToJson(const SurveyPoint& p)
{
    QJsonObject o;
    const QString uuid = canonicalSurveyPointUuid(p.uuid);
    if (!uuid.isEmpty())
        o.insert(QStringLiteral("uuid"), uuid);
    o.insert(QStringLiteral("nombre"), p.nombre);
    o.insert(QStringLiteral("descripcion"), p.descripcion);
    o.insert(QStringLiteral("pos"), vec3Array(p.pos));
    if (!p.layer.trimmed().isEmpty() && p.layer != kDefaultLayer)
        o.insert(QStringLiteral("layer"), p.layer);
    if (!p.is_visible)
        o.insert(QStringLiteral("is_visible"), false);
    writeColour(o, QStringLiteral("color"), p.color_r, p.color_g, p.color_b);
    if (!p.point_shape.trimmed().isEmpty())
        o.insert(QStringLiteral("point_shape"), normalizeSurveyPointShapeId(p.point_shape));
    if (p.point_radius > 0.0)
        o.insert(QStringLiteral("point_radius"), p.point_radius);
    if (p.label_text_height > 0.0)
        o.insert(QStringLiteral("label_text_height"), p.label_text_height);
    if (p.label_slot >= 0 && p.label_slot <= 7)
        o.insert(QStringLiteral("label_slot"), p.label_slot);
    if (p.has_label_offset)
        o.insert(QStringLiteral("label_offset"), point2Array(p.label_offset));
    if (p.label_group_slot >= 0 && p.label_group_slot <= 7)
        o.insert(QStringLiteral("label_group_slot"), p.label_group_slot);
    writeColour(o, QStringLiteral("label_color"), p.label_color_r, p.label_color_g,
                p.label_color_b);
    if (p.has_geographic) {
        o.insert(QStringLiteral("lat"), p.lat);
        o.insert(QStringLiteral("lon"), p.lon);
        if (!p.geoLatHeader.isEmpty())
            o.insert(QStringLiteral("geoLatHeader"), p.geoLatHeader);
        if (!p.geoLonHeader.isEmpty())
            o.insert(QStringLiteral("geoLonHeader"), p.geoLonHeader);
    }
    QJsonObject origin;
    if (!p.origin_type.isEmpty())
        origin.insert(QStringLiteral("type"), p.origin_type);
    if (!p.session_id.isEmpty())
        origin.insert(QStringLiteral("session_id"), p.session_id);
    if (!p.point_id.isEmpty())
        origin.insert(QStringLiteral("point_id"), p.point_id);
    if (!origin.isEmpty())
        o.insert(QStringLiteral("_origin"), origin);
    if (!p.extra.isEmpty()) {
        QJsonObject extra;
        for (auto it = p.extra.cbegin(); it != p.extra.cend(); ++it)
            extra.insert(it.key(), it.value());
        o.insert(QStringLiteral("extra"), extra);
    }
    return o;
}

QJsonArray surveyPointListToJson(const QList<SurveyPoint>& points)
{
    QJsonArray a;
    for (const SurveyPoint& p : points)
        a.append(surveyPointToJson(p));
    return a;
}

SurveyPoint surveyPointFromJson(const QJsonObject& o, QSet<QString>& usedUuids)
{
    SurveyPoint p;
    QString uuid = canonicalSurveyPointUuid(string(o, QStringLiteral("uuid")));
    if (uuid.isEmpty())
        uuid = canonicalSurveyPointUuid(string(o, QStringLiteral("id")));
    if (uuid.isEmpty() || usedUuids.contains(uuid))
        uuid = freshUuid(usedUuids);
    usedUuids.insert(uuid);
    p.uuid = uuid;
    p.nombre = string(o, QStringLiteral("nombre"));
    p.descripcion = string(o, QStringLiteral("descripcion"));
    if (const auto pos = vec3(o.value(QLatin1String("pos"))))
        p.pos = *pos;
    p.layer = string(o, QStringLiteral("layer"), kDefaultLayer);
    p.is_visible = boolean(o, QStringLiteral("is_visible"), true);
    readColour(o, QStringLiteral("color"), p.color_r, p.color_g, p.color_b);
    const QString shape = string(o, QStringLiteral("point_shape")).trimmed();
    p.point_shape = shape.isEmpty() ? QString() : normalizeSurveyPointShapeId(shape);
    p.point_radius = std::max(0.0, number(o, QStringLiteral("point_radius"), 0.0));
    p.label_text_height = std::max(0.0, number(o, QStringLiteral("label_text_height"), 0.0));
    p.label_slot = readSlot(o, QStringLiteral("label_slot"));
    const QJsonValue offset = o.value(QLatin1String("label_offset"));
    if (offset.isArray()) {
        const QJsonArray a = offset.toArray();
        if (a.size() == 2 && a.at(0).isDouble() && a.at(1).isDouble() &&
            std::isfinite(a.at(0).toDouble()) && std::isfinite(a.at(1).toDouble())) {
            p.has_label_offset = true;
            p.label_offset = QPointF(a.at(0).toDouble(), a.at(1).toDouble());
        }
    }
    p.label_group_slot = readSlot(o, QStringLiteral("label_group_slot"));
    readColour(o, QStringLiteral("label_color"), p.label_color_r, p.label_color_g, p.label_color_b);
    if (o.contains(QLatin1String("lat")) && o.contains(QLatin1String("lon"))) {
        p.has_geographic = true;
        p.lat = number(o, QStringLiteral("lat"), 0.0);
        p.lon = number(o, QStringLiteral("lon"), 0.0);
        p.geoLatHeader = string(o, QStringLiteral("geoLatHeader"));
        p.geoLonHeader = string(o, QStringLiteral("geoLonHeader"));
    }
    const QJsonValue origin = o.value(QLatin1String("_origin"));
    if (origin.isObject()) {
        const QJsonObject oo = origin.toObject();
        p.origin_type = string(oo, QStringLiteral("type"));
        p.session_id = string(oo, QStringLiteral("session_id"));
        p.point_id = string(oo, QStringLiteral("point_id"));
    }
    const QJsonValue extra = o.value(QLatin1String("extra"));
    if (extra.isObject()) {
        const QJsonObject eo = extra.toObject();
        for (auto it = eo.constBegin(); it != eo.constEnd(); ++it)
            p.extra.insert(it.key(), it.value().isString() ? it.value().toString() : QString());
    }
    return p;
}

void readSurveyPointList(const QJsonValue& section, QList<SurveyPoint>& points)
{
    if (!section.isArray())
        return;
    const QJsonArray a = section.toArray();
    QSet<QString> used;
    used.reserve(a.size());
    points.reserve(points.size() + a.size());
    for (const QJsonValue& v : a)
        points.append(surveyPointFromJson(v.toObject(), used));
}

} // namespace Corva
