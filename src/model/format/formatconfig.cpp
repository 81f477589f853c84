#include "model/format/formatconfig.h"

#include <QJsonValue>

#include <algorithm>

namespace Corva {

namespace {

constexpr int kMaxDecimals = 6;
constexpr int kMaxAngleDecimals = 2;

QString normalizedHectareFormat(const QString& value, const QString& fallback)
{
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("decimal") || v == QLatin1String("mixto"))
        return v;
    return fallback == QLatin1String("mixto") ? QStringLiteral("mixto") : QStringLiteral("decimal");
}

QString normalizedAreaUnitsMode(const QString& value, const QString& fallback)
{
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("ambas") || v == QLatin1String("ha") || v == QLatin1String("m2"))
        return v;
    if (fallback == QLatin1String("ambas") || fallback == QLatin1String("ha"))
        return fallback;
    return QStringLiteral("m2");
}

QString normalizedBearingLanguage(const QString& value, const QString& fallback)
{
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("en") || v == QLatin1String("es"))
        return v;
    return fallback == QLatin1String("en") ? QStringLiteral("en") : QStringLiteral("es");
}

QString contourMode(const QString& value)
{
    return value.trimmed().toLower() == QLatin1String("3d") ? QStringLiteral("3d")
                                                            : QStringLiteral("2d");
}

// A whole number in int range is read; anything else (fractions, huge values, other JSON
// types) keeps the fallback. Either way the count ends inside its range.
int readDecimals(const QJsonObject& o, const char* key, int fallback, int max)
{
    return std::clamp(o.value(QLatin1String(key)).toInt(fallback), 0, max);
}

QString readText(const QJsonObject& o, const char* key, const QString& fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : fallback;
}

} // namespace

QString normalizedCdtCoordinateOrder(const QString& value, const QString& fallback)
{
    const QString v = value.trimmed().toUpper();
    if (v == QLatin1String("NE") || v == QLatin1String("NORTE_ESTE") ||
        v == QLatin1String("NORTE/ESTE"))
        return QStringLiteral("NE");
    if (v == QLatin1String("EN") || v == QLatin1String("ESTE_NORTE") ||
        v == QLatin1String("ESTE/NORTE"))
        return QStringLiteral("EN");
    return fallback.trimmed().toUpper() == QLatin1String("NE") ? QStringLiteral("NE")
                                                               : QStringLiteral("EN");
}

QJsonObject formatConfigToJson(const FormatConfig& c)
{
    QJsonObject o;
    o.insert(QStringLiteral("decimales_distancia"),
             std::clamp(c.decimales_distancia, 0, kMaxDecimals));
    o.insert(QStringLiteral("decimales_area"), std::clamp(c.decimales_area, 0, kMaxDecimals));
    o.insert(QStringLiteral("decimales_hectarea"),
             std::clamp(c.decimales_hectarea, 0, kMaxDecimals));
    o.insert(QStringLiteral("decimales_coordenada"),
             std::clamp(c.decimales_coordenada, 0, kMaxDecimals));
    o.insert(QStringLiteral("decimales_angulo"),
             std::clamp(c.decimales_angulo, 0, kMaxAngleDecimals));
    o.insert(QStringLiteral("decimales_cota_curva"),
             std::clamp(c.decimales_cota_curva, 0, kMaxDecimals));
    // Only the case is forgiven here, as the writer always has been.
    o.insert(QStringLiteral("contour_output_mode"),
             c.contour_output_mode.toLower() == QLatin1String("3d") ? QStringLiteral("3d")
                                                                    : QStringLiteral("2d"));
    o.insert(QStringLiteral("formato_hectarea"),
             normalizedHectareFormat(c.formato_hectarea, QStringLiteral("decimal")));
    o.insert(QStringLiteral("area_units_mode"),
             normalizedAreaUnitsMode(c.area_units_mode, QStringLiteral("m2")));
    o.insert(QStringLiteral("orden_coordenadas"),
             normalizedCdtCoordinateOrder(c.orden_coordenadas, QStringLiteral("EN")));
    o.insert(QStringLiteral("idioma_rumbo"),
             normalizedBearingLanguage(c.idioma_rumbo, QStringLiteral("es")));
    o.insert(QStringLiteral("rumbo_en_cd"), c.rumbo_en_cd);
    return o;
}

FormatConfig formatConfigFromJson(const QJsonObject& o, const FormatConfig& fallback)
{
    if (o.isEmpty())
        return fallback;
    FormatConfig c = fallback;
    c.decimales_distancia =
        readDecimals(o, "decimales_distancia", fallback.decimales_distancia, kMaxDecimals);
    c.decimales_area = readDecimals(o, "decimales_area", fallback.decimales_area, kMaxDecimals);
    c.decimales_hectarea =
        readDecimals(o, "decimales_hectarea", fallback.decimales_hectarea, kMaxDecimals);
    c.decimales_coordenada =
        readDecimals(o, "decimales_coordenada", fallback.decimales_coordenada, kMaxDecimals);
    c.decimales_angulo =
        readDecimals(o, "decimales_angulo", fallback.decimales_angulo, kMaxAngleDecimals);
    c.decimales_cota_curva =
        readDecimals(o, "decimales_cota_curva", fallback.decimales_cota_curva, kMaxDecimals);
    c.contour_output_mode =
        contourMode(readText(o, "contour_output_mode", fallback.contour_output_mode));
    c.formato_hectarea = normalizedHectareFormat(
        readText(o, "formato_hectarea", fallback.formato_hectarea), fallback.formato_hectarea);
    c.area_units_mode = normalizedAreaUnitsMode(
        readText(o, "area_units_mode", fallback.area_units_mode), fallback.area_units_mode);
    c.idioma_rumbo = normalizedBearingLanguage(readText(o, "idioma_rumbo", fallback.idioma_rumbo),
                                               fallback.idioma_rumbo);
    const QString order = readText(o, "orden_coordenadas",
                                   readText(o, "coordinate_order", fallback.orden_coordenadas));
    c.orden_coordenadas = normalizedCdtCoordinateOrder(order, fallback.orden_coordenadas);
    const QJsonValue bearing = o.value(QStringLiteral("rumbo_en_cd"));
    c.rumbo_en_cd = bearing.isBool() ? bearing.toBool() : fallback.rumbo_en_cd;
    return c;
}

} // namespace Corva
