#pragma once

#include <QString>

namespace Corva {

// One axis of geographic coordinates. Latitude: limit 90°, hemispheres N and S. Longitude:
// limit 180°, hemispheres E and W (the Spanish O for west is accepted on input).
enum class GeographicAxis {
    Latitude,
    Longitude,
};

// The result of reading one coordinate text.
struct ParsedGeographicCoordinate
{
    bool ok = false;
    double value = 0.0; // decimal degrees, north and east positive
    QString text;       // the normalised text
};

// The hemisphere letter trimmed and upper-cased; on the longitude axis the single letter "O"
// (oeste) becomes "W".
QString canonicalHemisphere(const QString& text, GeographicAxis axis);

// Reads degrees-minutes-seconds (12°30'15"S, also with typographic primes; the last group of
// the text wins, so a leading label does no harm) or decimal degrees (-12.5, 12,5 S).
ParsedGeographicCoordinate parseGeographicCoordinateText(QString text, GeographicAxis axis);

// True when the text was captured together with labels or neighbouring values of its document
// (line breaks, colons, "wgs84", "easting", "northing", "height", "altura").
bool geographicTextLooksContaminated(const QString& text);

// 12° 30' 0.00000" S: seconds with 5 decimals rounded half away from zero, carries into minutes
// and degrees. Empty for a value that is not finite or beyond the axis limit.
QString formatGeographicDms(double degrees, GeographicAxis axis);

} // namespace Corva
