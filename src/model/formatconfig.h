#pragma once

#include <QJsonObject>
#include <QString>

namespace Corva {

// Number-format settings of labels, tables, reports and exports. The application settings
// keep one for the whole program; the project's UI state may carry its own ("format_config").
// Member names are the keys of the JSON form.
struct FormatConfig
{
    int decimales_distancia = 2;
    int decimales_area = 2;
    int decimales_hectarea = 4;
    int decimales_coordenada = 4;
    int decimales_angulo = 0;
    int decimales_cota_curva = 2;
    // "2d" or "3d" contour lines.
    QString contour_output_mode = QStringLiteral("2d");
    // "decimal" or "mixto" ("%1 Ha + %2 m²").
    QString formato_hectarea = QStringLiteral("decimal");
    // "m2", "ha" or "ambas".
    QString area_units_mode = QStringLiteral("m2");
    // "EN" or "NE".
    QString orden_coordenadas = QStringLiteral("EN");
    QString idioma_rumbo = QStringLiteral("es");
    // The technical data table carries a bearing column.
    bool rumbo_en_cd = false;

    friend bool operator==(const FormatConfig&, const FormatConfig&) = default;
};

// JSON form used by the application settings and the project's UI state.
QJsonObject formatConfigToJson(const FormatConfig& config);
// Never fails: a missing key or a value of the wrong type keeps the default; decimal counts
// that are not finite whole numbers in 0..15 keep the default too.
FormatConfig formatConfigFromJson(const QJsonObject& object);

} // namespace Corva
