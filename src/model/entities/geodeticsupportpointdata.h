#pragma once

#include "core/vec3.h"
#include "model/project/projectdataattachment.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace Corva {

// A control point whose coordinates come from a document (a GNSS processing report, the base
// of a GNSS session processed here, the header of an observation file) or from the user. It
// keeps what the document states; the coordinate system of `projected` is only named, as free
// text, by `coordinate_system_name`. Member names are the keys of the point's JSON.
struct GeodeticSupportPointData
{
    QString id;
    QString code;
    QString name;
    QString point_role;
    QString solution_type;
    QString base_station;
    QString coordinate_system_name;
    QString geoid_model;
    bool has_projected = false;
    Vec3 projected; // east, north, height
    bool has_orthometric_height = false;
    double orthometric_height = 0.0;
    bool has_ellipsoidal_height = false;
    double ellipsoidal_height = 0.0;
    bool has_geographic = false;
    double latitude = 0.0;  // decimal degrees, north positive
    double longitude = 0.0; // decimal degrees, east positive
    QString latitude_text;
    QString longitude_text;
    // "manual", "gnss_import", "gnss_base" or "gnss_header".
    QString source_type = QStringLiteral("manual");
    QString source_path;
    QString report_created_at;
    QString notes;
    QList<ProjectDataAttachment> attachments;
    QJsonObject raw_fields;

    // The code, else the id up to its first underscore, else "Punto geodesico".
    QString displayCode() const;
    // Projected coordinates are present and east and north are finite.
    bool isUsableForCanvasPoint() const;
    // The text to show for each axis; `decimals` (clamped to 0..12) applies to a plain number.
    QString normalizedLatitudeText(int decimals) const;
    QString normalizedLongitudeText(int decimals) const;
    // Makes numbers, texts and `has_geographic` agree: a text that parses wins over the stored
    // number; a missing or polluted value is derived from the projected coordinates when their
    // coordinate system can be read. Returns the new `has_geographic`.
    bool normalizeGeographicCoordinates();

    // Written from a normalised copy; the point itself is left unchanged.
    QJsonObject toJson() const;
    // Never fails. Projected coordinates count only when east and north are finite numbers.
    static GeodeticSupportPointData fromJson(const QJsonObject& object);
};

// Latitude and longitude derived from the projected coordinates through the inverse UTM of the
// datum, zone and hemisphere that `coordinate_system_name` names. False when any of that is
// missing or the result is out of range.
bool projectedGeographicCoordinate(const GeodeticSupportPointData& point, double& latitude,
                                   double& longitude);

} // namespace Corva
