#include "model/entities/basegeometrycallout.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace Corva::BaseGeometryCallout {

namespace {

QJsonArray pointToJson(const QPointF& p)
{
    return QJsonArray{p.x(), p.y()};
}

std::optional<QPointF> pointFromJson(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray a = value.toArray();
    if (a.size() != 2 || !a.at(0).isDouble() || !a.at(1).isDouble())
        return std::nullopt;
    const double x = a.at(0).toDouble();
    const double y = a.at(1).toDouble();
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    return QPointF(x, y);
}

} // namespace

QJsonObject Settings::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("show"), show);
    o.insert(QStringLiteral("leader"), leader);
    o.insert(QStringLiteral("frame"), frame);
    o.insert(QStringLiteral("text"), text == 1 ? QStringLiteral("layer") : QStringLiteral("name"));
    o.insert(QStringLiteral("area"), area);
    o.insert(QStringLiteral("perimeter"), perimeter);
    o.insert(QStringLiteral("offset"), pointToJson(offset));
    o.insert(QStringLiteral("label_offset"), pointToJson(label_offset));
    o.insert(QStringLiteral("segment"), segment);
    if (segment_t)
        o.insert(QStringLiteral("segment_t"), *segment_t);
    if (elbow)
        o.insert(QStringLiteral("elbow"), pointToJson(*elbow));
    return o;
}

Settings Settings::fromJson(const QJsonObject& object)
{
    Settings s;
    if (object.isEmpty())
        return s;
    s.show = object.value(QStringLiteral("show")).toBool(false);
    s.leader = object.value(QStringLiteral("leader")).toBool(true);
    s.frame = object.value(QStringLiteral("frame")).toBool(true);
    const QString text = object.value(QStringLiteral("text")).toString().trimmed().toLower();
    s.text = text == u"layer" ? 1 : 0;
    s.area = object.value(QStringLiteral("area")).toBool(false);
    s.perimeter = object.value(QStringLiteral("perimeter")).toBool(false);
    s.offset = pointFromJson(object.value(QStringLiteral("offset"))).value_or(QPointF());
    s.label_offset =
        pointFromJson(object.value(QStringLiteral("label_offset"))).value_or(QPointF());
    const QJsonValue seg = object.value(QStringLiteral("segment"));
    if (seg.isDouble()) {
        const double v = seg.toDouble();
        // Out-of-int-range or fractional numbers are not a side index.
        if (std::isfinite(v) && v >= 0.0 && v <= 2147483647.0 && v == std::floor(v))
            s.segment = static_cast<int>(v);
    }
    if (s.segment >= 0) {
        const QJsonValue t = object.value(QStringLiteral("segment_t"));
        if (t.isDouble() && std::isfinite(t.toDouble()))
            s.segment_t = std::clamp(t.toDouble(), 0.0, 1.0);
    }
    s.elbow = pointFromJson(object.value(QStringLiteral("elbow")));
    return s;
}

} // namespace Corva::BaseGeometryCallout
