#include "app/appconfig.h"

#include "app/hectareformat.h"

#include <algorithm>

namespace Corva {

// The JSON form and its reading rules live with the record in the model, so the settings
// file and a project's UI state read the same object the same way.
QJsonObject AppConfig::formatConfigToJson(const FormatConfig& config)
{
    return Corva::formatConfigToJson(config);
}

FormatConfig AppConfig::formatConfigFromJson(const QJsonObject& json, const FormatConfig& fallback)
{
    return Corva::formatConfigFromJson(json, fallback);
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
