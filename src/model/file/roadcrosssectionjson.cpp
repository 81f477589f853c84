#include "model/file/roadcrosssectionjson.h"

#include "model/file/jsonfieldreaders.h"

#include <cmath>

namespace Corva {

namespace {

using namespace FileRead;

QPointF readXy(const QJsonValue& v)
{
    const auto p = point2(v);
    return p ? *p : QPointF();
}

double nonNegativeFinite(double v)
{
    return std::isfinite(v) && v >= 0.0 ? v : 0.0;
}

void insertUnlessBlank(QJsonObject& o, const QString& key, const QString& value)
{
    if (!value.trimmed().isEmpty())
        o.insert(key, value);
}

} // namespace

QString roadCrossSectionCodeForIndex(int n)
{
    if (n < 0)
        n = 0;
    QString tag(QChar(u'A' + n % 26));
    if (n >= 26)
        tag += QString::number(n / 26);
    return tag + QLatin1Char('-') + tag;
}

QJsonObject roadCrossSectionToJson(const RoadCrossSectionRecord& r)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), r.id);
    o.insert(QStringLiteral("code"), r.code);
    o.insert(QStringLiteral("start"), point2Array(r.start));
    o.insert(QStringLiteral("end"), point2Array(r.end));
    o.insert(QStringLiteral("width"), r.width);
    if (std::isfinite(r.measured_width) && r.measured_width > 0.0)
        o.insert(QStringLiteral("measured_width"), r.measured_width);
    o.insert(QStringLiteral("source_type"), r.source_type);
    insertUnlessBlank(o, QStringLiteral("line_entity_id"), r.line_entity_id);
    insertUnlessBlank(o, QStringLiteral("start_tick_line_entity_id"), r.start_tick_line_entity_id);
    insertUnlessBlank(o, QStringLiteral("end_tick_line_entity_id"), r.end_tick_line_entity_id);
    insertUnlessBlank(o, QStringLiteral("start_label_text_id"), r.start_label_text_id);
    insertUnlessBlank(o, QStringLiteral("end_label_text_id"), r.end_label_text_id);
    insertUnlessBlank(o, QStringLiteral("width_label_text_id"), r.width_label_text_id);
    insertUnlessBlank(o, QStringLiteral("created_at"), r.created_at);
    const QString profile = normalizedRoadCrossSectionProfileType(r.profile_type);
    if (profile != QLatin1String("simple_basic") || !r.profile_config.isEmpty())
        o.insert(QStringLiteral("profile_type"), profile);
    if (!r.profile_config.isEmpty())
        o.insert(QStringLiteral("profile_config"), r.profile_config);
    if (!r.marker_style.trimmed().isEmpty())
        o.insert(QStringLiteral("marker_style"), r.marker_style.trimmed());
    if (r.marker_halo)
        o.insert(QStringLiteral("marker_halo"), true);
    if (r.marker_flip)
        o.insert(QStringLiteral("marker_flip"), true);
    if (!r.marker_part_line_ids.isEmpty())
        o.insert(QStringLiteral("marker_part_line_ids"),
                 QJsonArray::fromStringList(r.marker_part_line_ids));
    if (!r.marker_part_text_ids.isEmpty())
        o.insert(QStringLiteral("marker_part_text_ids"),
                 QJsonArray::fromStringList(r.marker_part_text_ids));
    return o;
}

QJsonArray roadCrossSectionListToJson(const QList<RoadCrossSectionRecord>& records)
{
    QJsonArray a;
    for (const RoadCrossSectionRecord& r : records)
        a.append(roadCrossSectionToJson(r));
    return a;
}

RoadCrossSectionRecord roadCrossSectionFromJson(const QJsonObject& o, qsizetype existing)
{
    RoadCrossSectionRecord r;
    r.id = string(o, QStringLiteral("id"));
    r.code = string(o, QStringLiteral("code")).trimmed().toUpper();
    if (r.code.isEmpty())
        r.code = roadCrossSectionCodeForIndex(int(std::min<qsizetype>(existing, 1 << 30)));
    r.start = readXy(o.value(QLatin1String("start")));
    r.end = readXy(o.value(QLatin1String("end")));
    const double length = std::hypot(r.end.x() - r.start.x(), r.end.y() - r.start.y());
    r.width = nonNegativeFinite(number(o, QStringLiteral("width"), length));
    r.measured_width = nonNegativeFinite(number(o, QStringLiteral("measured_width"),
                                                number(o, QStringLiteral("raw_width"), length)));
    r.source_type = string(o, QStringLiteral("source_type"), QStringLiteral("manual"));
    r.line_entity_id = string(o, QStringLiteral("line_entity_id"));
    r.start_tick_line_entity_id = string(o, QStringLiteral("start_tick_line_entity_id"));
    r.end_tick_line_entity_id = string(o, QStringLiteral("end_tick_line_entity_id"));
    r.start_label_text_id = string(o, QStringLiteral("start_label_text_id"));
    r.end_label_text_id = string(o, QStringLiteral("end_label_text_id"));
    r.width_label_text_id = string(o, QStringLiteral("width_label_text_id"));
    r.created_at = string(o, QStringLiteral("created_at"));
    r.profile_type =
        normalizedRoadCrossSectionProfileType(string(o, QStringLiteral("profile_type")));
    r.profile_config = object(o, QStringLiteral("profile_config"));
    r.marker_style = string(o, QStringLiteral("marker_style")).trimmed();
    r.marker_halo = boolean(o, QStringLiteral("marker_halo"), false);
    r.marker_flip = boolean(o, QStringLiteral("marker_flip"), false);
    r.marker_part_line_ids = stringList(array(o, QStringLiteral("marker_part_line_ids")));
    r.marker_part_text_ids = stringList(array(o, QStringLiteral("marker_part_text_ids")));
    return r;
}

void readRoadCrossSections(const QJsonObject& root, QList<RoadCrossSectionRecord>& records)
{
    QJsonValue section;
    if (root.contains(QLatin1String("secciones_viales_data")))
        section = root.value(QLatin1String("secciones_viales_data"));
    else if (root.contains(QLatin1String("road_cross_sections")))
        section = root.value(QLatin1String("road_cross_sections"));
    else
        return;
    const QJsonArray a = section.toArray();
    records.reserve(records.size() + a.size());
    for (const QJsonValue& v : a) {
        if (v.isObject())
            records.append(roadCrossSectionFromJson(v.toObject(), records.size()));
    }
}

} // namespace Corva
