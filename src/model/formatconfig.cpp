#include "model/formatconfig.h"

#include <cmath>

namespace Corva {

namespace {

// Decimal counts beyond 15 are meaningless for doubles and only bloat the text.
constexpr double kMaxDecimals = 15.0;

void readDecimals(const QJsonObject& o, const char* key, int& target)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble())
        return;
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || d < 0.0 || d > kMaxDecimals)
        return;
    target = static_cast<int>(d);
}

void readText(const QJsonObject& o, const char* key, QString& target)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isString())
        target = v.toString();
}

} // namespace

QJsonObject formatConfigToJson(const FormatConfig& c)
{
    QJsonObject o;
    o.insert(QStringLiteral("decimales_distancia"), c.decimales_distancia);
    o.insert(QStringLiteral("decimales_area"), c.decimales_area);
    o.insert(QStringLiteral("decimales_hectarea"), c.decimales_hectarea);
    o.insert(QStringLiteral("decimales_coordenada"), c.decimales_coordenada);
    o.insert(QStringLiteral("decimales_angulo"), c.decimales_angulo);
    o.insert(QStringLiteral("decimales_cota_curva"), c.decimales_cota_curva);
    o.insert(QStringLiteral("contour_output_mode"), c.contour_output_mode);
    o.insert(QStringLiteral("formato_hectarea"), c.formato_hectarea);
    o.insert(QStringLiteral("area_units_mode"), c.area_units_mode);
    o.insert(QStringLiteral("orden_coordenadas"), c.orden_coordenadas);
    o.insert(QStringLiteral("idioma_rumbo"), c.idioma_rumbo);
    o.insert(QStringLiteral("rumbo_en_cd"), c.rumbo_en_cd);
    return o;
}

FormatConfig formatConfigFromJson(const QJsonObject& o)
{
    FormatConfig c;
    readDecimals(o, "decimales_distancia", c.decimales_distancia);
    readDecimals(o, "decimales_area", c.decimales_area);
    readDecimals(o, "decimales_hectarea", c.decimales_hectarea);
    readDecimals(o, "decimales_coordenada", c.decimales_coordenada);
    readDecimals(o, "decimales_angulo", c.decimales_angulo);
    readDecimals(o, "decimales_cota_curva", c.decimales_cota_curva);
    readText(o, "contour_output_mode", c.contour_output_mode);
    readText(o, "formato_hectarea", c.formato_hectarea);
    readText(o, "area_units_mode", c.area_units_mode);
    readText(o, "orden_coordenadas", c.orden_coordenadas);
    readText(o, "idioma_rumbo", c.idioma_rumbo);
    const QJsonValue bearing = o.value(QStringLiteral("rumbo_en_cd"));
    if (bearing.isBool())
        c.rumbo_en_cd = bearing.toBool();
    return c;
}

} // namespace Corva
