#include "app/appconfig.h"

#include "app/hectareformat.h"

#include <QJsonValue>

#include <algorithm>

namespace Corva {

namespace {

QString normalizedHectareFormat(const QString& value, const QString& fallback)
{
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("decimal") || v == QLatin1String("mixto")) {
        return v;
    }
    return fallback == QLatin1String("mixto") ? QStringLiteral("mixto") : QStringLiteral("decimal");
}

QString normalizedAreaUnitsMode(const QString& value, const QString& fallback)
{
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("ambas") || v == QLatin1String("ha") || v == QLatin1String("m2")) {
        return v;
    }
    if (fallback == QLatin1String("ambas") || fallback == QLatin1String("ha")) {
        return fallback;
    }
    return QStringLiteral("m2");
}

QString normalizedBearingLanguage(const QString& value, const QString& fallback)
{
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("en") || v == QLatin1String("es")) {
        return v;
    }
    return fallback == QLatin1String("en") ? QStringLiteral("en") : QStringLiteral("es");
}

QString contourMode(const QString& value)
{
    return value.trimmed().toLower() == QLatin1String("3d") ? QStringLiteral("3d")
                                                            : QStringLiteral("2d");
}

int readDecimals(const QJsonObject& json, const char* key, int fallback, int max)
{
    return std::clamp(json.value(QLatin1String(key)).toInt(fallback), 0, max);
}

QString readString(const QJsonObject& json, const char* key, const QString& fallback)
{
    const QJsonValue v = json.value(QLatin1String(key));
    return v.isString() ? v.toString() : fallback;
}

// Clamps the counts and settles every word on one of its values.
FormatConfig normalized(const FormatConfig& c)
{
    FormatConfig n = c;
    n.decimales_distancia = std::clamp(c.decimales_distancia, 0, 6);
    n.decimales_area = std::clamp(c.decimales_area, 0, 6);
    n.decimales_hectarea = std::clamp(c.decimales_hectarea, 0, 6);
    n.decimales_coordenada = std::clamp(c.decimales_coordenada, 0, 6);
    n.decimales_angulo = std::clamp(c.decimales_angulo, 0, 2);
    n.decimales_cota_curva = std::clamp(c.decimales_cota_curva, 0, 6);
    n.contour_output_mode = c.contour_output_mode.toLower() == QLatin1String("3d")
                                ? QStringLiteral("3d")
                                : QStringLiteral("2d");
    n.formato_hectarea = normalizedHectareFormat(c.formato_hectarea, QStringLiteral("decimal"));
    n.area_units_mode = normalizedAreaUnitsMode(c.area_units_mode, QStringLiteral("m2"));
    n.orden_coordenadas = normalizedCdtCoordinateOrder(c.orden_coordenadas, QStringLiteral("EN"));
    n.idioma_rumbo = normalizedBearingLanguage(c.idioma_rumbo, QStringLiteral("es"));
    return n;
}

} // namespace

QJsonObject AppConfig::formatConfigToJson(const FormatConfig& config)
{
    // The model's writer holds the key names; the settings store writes only settled values.
    return Corva::formatConfigToJson(normalized(config));
}

FormatConfig AppConfig::formatConfigFromJson(const QJsonObject& json, const FormatConfig& fallback)
{
    if (json.isEmpty()) {
        return fallback;
    }
    FormatConfig c = fallback;
    c.decimales_distancia =
        readDecimals(json, "decimales_distancia", fallback.decimales_distancia, 6);
    c.decimales_area = readDecimals(json, "decimales_area", fallback.decimales_area, 6);
    c.decimales_hectarea = readDecimals(json, "decimales_hectarea", fallback.decimales_hectarea, 6);
    c.decimales_coordenada =
        readDecimals(json, "decimales_coordenada", fallback.decimales_coordenada, 6);
    c.decimales_angulo = readDecimals(json, "decimales_angulo", fallback.decimales_angulo, 2);
    c.decimales_cota_curva =
        readDecimals(json, "decimales_cota_curva", fallback.decimales_cota_curva, 6);
    c.contour_output_mode =
        contourMode(readString(json, "contour_output_mode", fallback.contour_output_mode));
    c.formato_hectarea = normalizedHectareFormat(
        readString(json, "formato_hectarea", fallback.formato_hectarea), fallback.formato_hectarea);
    c.area_units_mode = normalizedAreaUnitsMode(
        readString(json, "area_units_mode", fallback.area_units_mode), fallback.area_units_mode);
    c.idioma_rumbo = normalizedBearingLanguage(
        readString(json, "idioma_rumbo", fallback.idioma_rumbo), fallback.idioma_rumbo);
    const QString order =
        readString(json, "orden_coordenadas",
                   readString(json, "coordinate_order", fallback.orden_coordenadas));
    c.orden_coordenadas = normalizedCdtCoordinateOrder(order, fallback.orden_coordenadas);
    const QJsonValue bearing = json.value(QStringLiteral("rumbo_en_cd"));
    c.rumbo_en_cd = bearing.isBool() ? bearing.toBool() : fallback.rumbo_en_cd;
    return c;
}

// Counts outside 0..6 (set directly by a caller) are clamped so QString::number never sees a
// meaningless precision.
QString AppConfig::formatDistance(double metres) const
{
    return QString::number(metres, 'f', std::clamp(formats.decimales_distancia, 0, 6));
}

QString AppConfig::formatArea(double squareMetres) const
{
    return QString::number(squareMetres, 'f', std::clamp(formats.decimales_area, 0, 6));
}

QString AppConfig::formatCoordinate(double value) const
{
    return QString::number(value, 'f', std::clamp(formats.decimales_coordenada, 0, 6));
}

QString AppConfig::formatElevation(double value) const
{
    return QString::number(value, 'f', std::clamp(formats.decimales_cota_curva, 0, 6));
}

QString AppConfig::formatHectares(double squareMetres) const
{
    if (formats.formato_hectarea != QLatin1String("mixto")) {
        return QString::number(squareMetres / 10000.0, 'f',
                               std::clamp(formats.decimales_hectarea, 0, 6));
    }
    return formatOnlyHectaresLikePython(squareMetres, formats);
}

} // namespace Corva
