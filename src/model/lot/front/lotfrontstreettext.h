#pragma once

#include "core/vec3.h"

#include <QString>

namespace Corva {

// One CAD text that may name the street in front of lots.
struct LotFrontStreetText
{
    QString text;
    QString layer; // normalised layer name
    Vec3 position; // insertion point
    double height = 2.5;
    double width = 0.0; // measured width of the text line; 0 or less when not measured
    double widthFactor = 1.0;
    double rotationDeg = 0.0; // baseline, counter-clockwise from east
    bool visible = true;      // invisible texts are ignored
};

} // namespace Corva
