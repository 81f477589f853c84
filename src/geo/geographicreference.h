#pragma once

#include <QChar>
#include <QString>

namespace Corva {

// A UTM reference point with its WGS 84 position.
struct GeographicReference
{
    double easting = 0.0;
    double northing = 0.0;
    double latitude = 0.0;  // WGS 84 degrees
    double longitude = 0.0; // WGS 84 degrees
    int zone = 0;
    QChar hemisphere = QLatin1Char('S');
    QString datum; // "PSAD56" or anything else (taken as WGS 84)
};

} // namespace Corva
