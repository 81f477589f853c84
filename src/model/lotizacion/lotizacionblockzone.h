#pragma once

#include "core/vec3.h"
#include "model/lotizacion/lotizacionlotrule.h"

#include <QJsonObject>

namespace Corva {

// A zone of a block cut by the user's lines, with its own lot rule. The zone is identified by a
// point inside it; a front point, when set, turns the zone's lots to face its nearest side.
struct LotizacionBlockZone
{
    Vec3 anchor; // elevation 0; NaN when read without a usable anchor
    LotizacionLotRule rule;
    bool hasFrontPoint = false;
    Vec3 frontPoint;

    void translate(double dx, double dy);

    QJsonObject toJson() const;
    static LotizacionBlockZone fromJson(const QJsonObject& object);
};

} // namespace Corva
