#pragma once

#include "geo/ellipsoid.h"
#include "geo/tmparams.h"

#include <QString>

namespace Corva {

// One national transverse Mercator grid of the built-in catalogue.
struct ProjectedSystemDef
{
    QString id;          // value stored in CoordSystemParams::projected_system_id
    QString countryCode; // two letters
    QString countryName;
    QString name;
    QString shortName;
    QString epsgCode; // decimal text
    QString datumLabel;
    QString datumId; // normalised datum identifier, a key of the datum registry
    Ellipsoid ellipsoid;
    TmParams tm;
};

} // namespace Corva
