#include "model/entities/geodeticsupportpointdata.h"

#include "geo/coordinatesystem.h"
#include "model/project/geodeticprojectedcrs.h"
#include "model/project/geographiccoordinate.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

double axisLimit(GeographicAxis axis)
{
    return axis == GeographicAxis::Latitude ? 90.0 : 180.0;
}

bool withinAxis(double value, GeographicAxis axis)
{
    return std::isfinite(value) && std::fabs(value) <= axisLimit(axis);
}

struct DerivedGeographic
{
    bool ok = false;
    double latitude = 0.0;
    double longitude = 0.0;

    double value(GeographicAxis axis) const
    {
        return axis == GeographicAxis::Latitude ? latitude : longitude;
    }
};

DerivedGeographic deriveFromProjected(const GeodeticSupportPointData& point)
{
    DerivedGeographic derived;
    derived.ok = projectedGeographicCoordinate(point, derived.latitude, derived.longitude);
    return derived;
}

QString normalizedAxisText(const GeodeticSupportPointData& point, GeographicAxis axis, int decimals)
{
    if (!point.has_geographic) {
        return QString();
    }
    const QString& text =
        axis == GeographicAxis::Latitude ? point.latitude_text : point.longitude_text;
    const double stored = axis == GeographicAxis::Latitude ? point.latitude : point.longitude;
    const ParsedGeographicCoordinate parsed = parseGeographicCoordinateText(text, axis);
    if (parsed.ok) {
        return parsed.text;
    }
    const bool storedValid = withinAxis(stored, axis);
    if (!text.trimmed().isEmpty() && (!storedValid || geographicTextLooksContaminated(text))) {
        const DerivedGeographic derived = deriveFromProjected(point);
        if (derived.ok) {
            return formatGeographicDms(derived.value(axis), axis);
        }
    }
    if (storedValid) {
        return QString::number(stored, 'f', std::clamp(decimals, 0, 12));
    }
    return QString();
}

QString stringMember(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

} // namespace

bool projectedGeographicCoordinate(const GeodeticSupportPointData& point, double& latitude,
                                   double& longitude)
{
    if (!point.has_projected || !std::isfinite(point.projected.x) ||
        !std::isfinite(point.projected.y)) {
        return false;
    }
    const ParsedGeodeticProjectedCrs crs = parseGeodeticProjectedCrs(point.coordinate_system_name);
    if (!crs.ok) {
        return false;
    }
    double lat = 0.0;
    double lon = 0.0;
    const char hemisphere = crs.hemisphere.toLatin1();
    if (crs.datum == QLatin1String("WGS84")) {
        CoordinateSystem::utmToLatLonWGS84(point.projected.x, point.projected.y, crs.zone,
                                           hemisphere, lat, lon);
    } else if (crs.datum == QLatin1String("PSAD56")) {
        CoordinateSystem::utmToLatLonPSAD56(point.projected.x, point.projected.y, crs.zone,
                                            hemisphere, lat, lon);
    } else {
        return false;
    }
    if (!withinAxis(lat, GeographicAxis::Latitude) || !withinAxis(lon, GeographicAxis::Longitude)) {
        return false;
    }
    latitude = lat;
    longitude = lon;
    return true;
}

QString GeodeticSupportPointData::displayCode() const
{
    const QString trimmedCode = code.trimmed();
    if (!trimmedCode.isEmpty()) {
        return trimmedCode;
    }
    const QString trimmedId = id.trimmed();
    if (!trimmedId.isEmpty()) {
        const qsizetype underscore = trimmedId.indexOf(QLatin1Char('_'));
        return underscore > 0 ? trimmedId.left(underscore) : trimmedId;
    }
    return QStringLiteral("Punto geodesico");
}

bool GeodeticSupportPointData::isUsableForCanvasPoint() const
{
    return has_projected && std::isfinite(projected.x) && std::isfinite(projected.y);
}

QString GeodeticSupportPointData::normalizedLatitudeText(int decimals) const
{
    return normalizedAxisText(*this, GeographicAxis::Latitude, decimals);
}

QString GeodeticSupportPointData::normalizedLongitudeText(int decimals) const
{
    return normalizedAxisText(*this, GeographicAxis::Longitude, decimals);
}

bool GeodeticSupportPointData::normalizeGeographicCoordinates()
{
    if (!has_geographic && latitude_text.trimmed().isEmpty() &&
        longitude_text.trimmed().isEmpty()) {
        return false;
    }

    struct AxisState
    {
        GeographicAxis axis;
        QString* text;
        double* stored;
        ParsedGeographicCoordinate parsed;
        bool needsRepair = false;
        bool hasValue = false;
        double value = 0.0;
        QString valueText;
    };
    AxisState axes[2] = {
        {GeographicAxis::Latitude, &latitude_text, &latitude, {}, false, false, 0.0, {}},
        {GeographicAxis::Longitude, &longitude_text, &longitude, {}, false, false, 0.0, {}}};

    bool anyRepair = false;
    for (AxisState& state : axes) {
        state.parsed = parseGeographicCoordinateText(*state.text, state.axis);
        state.needsRepair = !has_geographic || !withinAxis(*state.stored, state.axis);
        if (state.parsed.ok) {
            state.needsRepair = false;
            state.hasValue = true;
            state.value = state.parsed.value;
            state.valueText = state.parsed.text;
        } else if (!state.text->trimmed().isEmpty() &&
                   geographicTextLooksContaminated(*state.text)) {
            state.needsRepair = true;
        }
        anyRepair = anyRepair || state.needsRepair;
    }

    if (anyRepair) {
        const DerivedGeographic derived = deriveFromProjected(*this);
        if (derived.ok) {
            for (AxisState& state : axes) {
                if (state.needsRepair) {
                    state.hasValue = true;
                    state.value = derived.value(state.axis);
                    state.valueText = formatGeographicDms(state.value, state.axis);
                }
            }
        }
    }

    for (AxisState& state : axes) {
        if (!state.hasValue && has_geographic && withinAxis(*state.stored, state.axis)) {
            state.hasValue = true;
            state.value = *state.stored;
            state.valueText = QString::number(state.value, 'f', 8);
        }
    }

    for (AxisState& state : axes) {
        *state.text = state.hasValue ? state.valueText : QString();
        if (state.hasValue) {
            *state.stored = state.value;
        }
    }
    has_geographic = axes[0].hasValue && axes[1].hasValue;
    return has_geographic;
}

QJsonObject GeodeticSupportPointData::toJson() const
{
    GeodeticSupportPointData copy = *this;
    if (copy.has_geographic) {
        copy.normalizeGeographicCoordinates();
    }
    if (!copy.has_geographic) {
        // A half-resolved point (one axis only) is written without geographic data at all.
        copy.latitude_text.clear();
        copy.longitude_text.clear();
    }

    QJsonObject object;
    object.insert(QStringLiteral("id"), copy.id);
    object.insert(QStringLiteral("code"), copy.code);
    object.insert(QStringLiteral("name"), copy.name);
    object.insert(QStringLiteral("point_role"), copy.point_role);
    object.insert(QStringLiteral("solution_type"), copy.solution_type);
    object.insert(QStringLiteral("base_station"), copy.base_station);
    object.insert(QStringLiteral("coordinate_system_name"), copy.coordinate_system_name);
    object.insert(QStringLiteral("geoid_model"), copy.geoid_model);
    object.insert(QStringLiteral("has_projected"), copy.has_projected);
    if (copy.has_projected) {
        object.insert(QStringLiteral("projected"),
                      QJsonArray{copy.projected.x, copy.projected.y, copy.projected.z});
    }
    object.insert(QStringLiteral("has_orthometric_height"), copy.has_orthometric_height);
    if (copy.has_orthometric_height) {
        object.insert(QStringLiteral("orthometric_height"), copy.orthometric_height);
    }
    object.insert(QStringLiteral("has_ellipsoidal_height"), copy.has_ellipsoidal_height);
    if (copy.has_ellipsoidal_height) {
        object.insert(QStringLiteral("ellipsoidal_height"), copy.ellipsoidal_height);
    }
    object.insert(QStringLiteral("has_geographic"), copy.has_geographic);
    if (copy.has_geographic) {
        object.insert(QStringLiteral("latitude"), copy.latitude);
        object.insert(QStringLiteral("longitude"), copy.longitude);
    }
    object.insert(QStringLiteral("latitude_text"), copy.latitude_text);
    object.insert(QStringLiteral("longitude_text"), copy.longitude_text);
    object.insert(QStringLiteral("source_type"), copy.source_type);
    object.insert(QStringLiteral("source_path"), copy.source_path);
    object.insert(QStringLiteral("report_created_at"), copy.report_created_at);
    object.insert(QStringLiteral("notes"), copy.notes);
    if (!copy.attachments.isEmpty()) {
        object.insert(QStringLiteral("attachments"),
                      ProjectDataAttachment::listToJson(copy.attachments));
    }
    if (!copy.raw_fields.isEmpty()) {
        object.insert(QStringLiteral("raw_fields"), copy.raw_fields);
    }
    return object;
}

GeodeticSupportPointData GeodeticSupportPointData::fromJson(const QJsonObject& object)
{
    GeodeticSupportPointData point;
    point.id = stringMember(object, "id");
    point.code = stringMember(object, "code");
    point.name = stringMember(object, "name");
    point.point_role = stringMember(object, "point_role");
    point.solution_type = stringMember(object, "solution_type");
    point.base_station = stringMember(object, "base_station");
    point.coordinate_system_name = stringMember(object, "coordinate_system_name");
    point.geoid_model = stringMember(object, "geoid_model");

    // Projected coordinates exist only where the file holds two finite numbers for them: a
    // "has_projected" flag alone, or an array of other values, must not put the point at
    // east 0, north 0 (it would then be placed far outside the survey).
    point.has_projected = false;
    const QJsonArray projected = object.value(QLatin1String("projected")).toArray();
    if (projected.size() >= 2 && projected.at(0).isDouble() && projected.at(1).isDouble()) {
        const double east = projected.at(0).toDouble();
        const double north = projected.at(1).toDouble();
        if (std::isfinite(east) && std::isfinite(north)) {
            point.projected.x = east;
            point.projected.y = north;
            point.projected.z = projected.size() >= 3 ? projected.at(2).toDouble(0.0) : 0.0;
            if (!std::isfinite(point.projected.z)) {
                point.projected.z = 0.0;
            }
            point.has_projected = true;
        }
    }

    point.has_orthometric_height =
        object.value(QLatin1String("has_orthometric_height"))
            .toBool(object.contains(QLatin1String("orthometric_height")));
    point.orthometric_height = object.value(QLatin1String("orthometric_height")).toDouble(0.0);
    point.has_ellipsoidal_height =
        object.value(QLatin1String("has_ellipsoidal_height"))
            .toBool(object.contains(QLatin1String("ellipsoidal_height")));
    point.ellipsoidal_height = object.value(QLatin1String("ellipsoidal_height")).toDouble(0.0);

    const QJsonValue latitudeValue = object.value(QLatin1String("latitude"));
    const QJsonValue longitudeValue = object.value(QLatin1String("longitude"));
    point.latitude = latitudeValue.toDouble(0.0);
    point.longitude = longitudeValue.toDouble(0.0);
    point.latitude_text = stringMember(object, "latitude_text");
    point.longitude_text = stringMember(object, "longitude_text");

    const bool hasBothKeys =
        object.contains(QLatin1String("latitude")) && object.contains(QLatin1String("longitude"));
    const QJsonValue flag = object.value(QLatin1String("has_geographic"));
    if (object.contains(QLatin1String("has_geographic")) && !flag.toBool(hasBothKeys)) {
        point.has_geographic = false;
        point.latitude_text.clear();
        point.longitude_text.clear();
    } else {
        point.has_geographic =
            (latitudeValue.isDouble() && longitudeValue.isDouble()) ||
            (!point.latitude_text.trimmed().isEmpty() && !point.longitude_text.trimmed().isEmpty());
    }

    const QJsonValue sourceType = object.value(QLatin1String("source_type"));
    point.source_type = sourceType.isString() ? sourceType.toString() : QStringLiteral("manual");
    point.source_path = stringMember(object, "source_path");
    point.report_created_at = stringMember(object, "report_created_at");
    point.notes = stringMember(object, "notes");

    point.attachments +=
        ProjectDataAttachment::listFromJson(object.value(QLatin1String("attachments")).toArray());
    point.raw_fields = object.value(QLatin1String("raw_fields")).toObject();

    if (point.has_geographic) {
        point.normalizeGeographicCoordinates();
    } else {
        point.latitude_text.clear();
        point.longitude_text.clear();
    }
    return point;
}

} // namespace Corva
