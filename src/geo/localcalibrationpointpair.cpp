#include "geo/localcalibrationpointpair.h"

#include <QJsonArray>

namespace Corva {

namespace {

// Two or more entries: horizontal coordinates, and the height when there is a third.
Vec3 readPoint(const QJsonArray& a)
{
    if (a.size() < 2)
        return Vec3{};
    return Vec3{a.at(0).toDouble(0.0), a.at(1).toDouble(0.0),
                a.size() >= 3 ? a.at(2).toDouble(0.0) : 0.0};
}

} // namespace

QJsonObject LocalCalibrationPointPair::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("utm"), QJsonArray{utm.x, utm.y, utm.z});
    o.insert(QStringLiteral("local"), QJsonArray{local.x, local.y, local.z});
    o.insert(QStringLiteral("has_height"), has_height);
    o.insert(QStringLiteral("role"), localCalibrationPointRoleId(role));
    o.insert(QStringLiteral("vertical_role"), localCalibrationPointRoleId(effectiveVerticalRole()));
    return o;
}

LocalCalibrationPointPair LocalCalibrationPointPair::fromJson(const QJsonObject& json)
{
    LocalCalibrationPointPair p;
    p.id = json.value(QStringLiteral("id")).toString();
    const QJsonArray utm = json.value(QStringLiteral("utm")).toArray();
    const QJsonArray local = json.value(QStringLiteral("local")).toArray();
    p.utm = readPoint(utm);
    p.local = readPoint(local);
    p.has_height =
        json.value(QStringLiteral("has_height")).toBool(utm.size() >= 3 && local.size() >= 3);
    p.role = localCalibrationPointRoleFromId(json.value(QStringLiteral("role")).toString(),
                                             LocalCalibrationPointRole::Control);
    if (json.contains(QStringLiteral("vertical_role")))
        p.vertical_role = localCalibrationPointRoleFromId(
            json.value(QStringLiteral("vertical_role")).toString(), p.role);
    return p;
}

} // namespace Corva
