#include "model/file/layoutviewportshift.h"

#include <QJsonArray>

#include <cmath>

namespace Corva {

namespace {

// A hand-built value can nest without limit; stop descending well past anything a design
// holds instead of exhausting the stack.
constexpr int kMaxDepth = 2048;

bool isCentreCarrier(const QJsonObject& o)
{
    const QString type = o.value(QLatin1String("type")).toString().trimmed().toUpper();
    if (type == QLatin1String("VIEWPORT") || type == QLatin1String("VIEWPORT_COMBINADO"))
        return true;
    if (o.contains(QLatin1String("view_center_x")) || o.contains(QLatin1String("view_center_y")))
        return true;
    if (o.contains(QLatin1String("center_x")) || o.contains(QLatin1String("center_y"))) {
        const QJsonValue custom = o.value(QLatin1String("has_custom_center"));
        const QJsonValue autoCentre = o.value(QLatin1String("auto_center"));
        if ((custom.isBool() && custom.toBool()) || (autoCentre.isBool() && !autoCentre.toBool()))
            return true;
    }
    return false;
}

QJsonValue shifted(const QJsonValue& value, double dx, double dy, int depth)
{
    if (depth > kMaxDepth)
        return value;
    if (value.isArray()) {
        const QJsonArray in = value.toArray();
        QJsonArray out;
        for (const QJsonValue& v : in)
            out.append(shifted(v, dx, dy, depth + 1));
        return out;
    }
    if (!value.isObject())
        return value;
    QJsonObject o = value.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QJsonValue child = it.value();
        if (child.isArray() || child.isObject())
            it.value() = shifted(child, dx, dy, depth + 1);
    }
    if (isCentreCarrier(o)) {
        shiftFiniteJsonNumber(&o, QStringLiteral("center_x"), dx);
        shiftFiniteJsonNumber(&o, QStringLiteral("view_center_x"), dx);
        shiftFiniteJsonNumber(&o, QStringLiteral("center_y"), dy);
        shiftFiniteJsonNumber(&o, QStringLiteral("view_center_y"), dy);
    }
    return o;
}

} // namespace

QJsonValue layoutValueWithShiftedViewportWorldCenters(const QJsonValue& value, double dx, double dy)
{
    return shifted(value, dx, dy, 0);
}

void shiftFiniteJsonNumber(QJsonObject* object, const QString& key, double offset)
{
    if (!object)
        return;
    const auto it = object->constFind(key);
    if (it == object->constEnd() || !it.value().isDouble())
        return;
    const double v = it.value().toDouble();
    if (!std::isfinite(v))
        return;
    object->insert(key, v + offset);
}

} // namespace Corva
