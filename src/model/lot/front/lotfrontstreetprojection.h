#pragma once

#include "core/vec3.h"

#include <QString>

namespace Corva {

// One street projection line drawn along a street.
struct LotFrontStreetProjection
{
    QString name; // street name carried by the line
    Vec3 start;
    Vec3 end;
    bool firstCategory = false; // a main street
    bool visible = true;        // only visible lines match
};

} // namespace Corva
