#include "model/lotizacion/lotizacionblockzone.h"

#include "model/file/jsonfieldreaders.h"
#include "model/lotizacion/lotizacionjsonarrays.h"

#include <limits>

namespace Corva {

using namespace LotizacionJson;

void LotizacionBlockZone::translate(double dx, double dy)
{
    anchor.x += dx;
    anchor.y += dy;
    if (hasFrontPoint) {
        frontPoint.x += dx;
        frontPoint.y += dy;
    }
    rule.translate(dx, dy);
}

QJsonObject LotizacionBlockZone::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("anchor"), planPointToJson(anchor));
    o.insert(QStringLiteral("rule"), rule.toJson());
    if (hasFrontPoint)
        o.insert(QStringLiteral("front_point"), planPointToJson(frontPoint));
    return o;
}

LotizacionBlockZone LotizacionBlockZone::fromJson(const QJsonObject& o)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    LotizacionBlockZone z;
    const QJsonArray anchor = FileRead::array(o, QStringLiteral("anchor"));
    if (anchor.size() < 2)
        z.anchor = Vec3{nan, nan, 0.0};
    else
        z.anchor = Vec3{FileRead::numberValue(anchor.at(0), nan),
                        FileRead::numberValue(anchor.at(1), nan), 0.0};
    z.rule = LotizacionLotRule::fromJson(FileRead::object(o, QStringLiteral("rule")));
    const QJsonArray front = FileRead::array(o, QStringLiteral("front_point"));
    if (front.size() >= 2 && front.at(0).isDouble() && front.at(1).isDouble()) {
        z.hasFrontPoint = true;
        z.frontPoint = Vec3{front.at(0).toDouble(), front.at(1).toDouble(), 0.0};
    }
    return z;
}

} // namespace Corva
