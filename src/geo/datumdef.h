#pragma once

#include "geo/ellipsoid.h"

#include <QString>

namespace Corva {

// One entry of the datum registry: the datum's ellipsoid and the seven-parameter Helmert
// transformation from the datum to WGS 84 (position-vector convention, small angles).
struct DatumDef
{
    Ellipsoid ellipsoid;
    double tx = 0.0; // translations, metres
    double ty = 0.0;
    double tz = 0.0;
    double rx = 0.0; // rotations, arc-seconds
    double ry = 0.0;
    double rz = 0.0;
    double scalePpm = 0.0;
    bool identity = false; // taken as coincident with WGS 84
    QString note;          // source of the parameters
};

} // namespace Corva
