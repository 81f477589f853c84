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

// The one JSON form of the record, shared by the local settings file, a project's UI state
// ("format_config") and export payloads. The writer emits all twelve keys with the counts
// clamped (0..6, angles 0..2) and every word settled on one of its values.
QJsonObject formatConfigToJson(const FormatConfig& config);
// Never fails. An object without keys gives `fallback` unchanged; otherwise each key missing or
// of another JSON type keeps the fallback's value, counts are clamped to their ranges (the
// fallback's too), words are trimmed and lower-cased and an unknown word settles on the
// fallback's when that is a valid value. "coordinate_order" is read when "orden_coordenadas"
// is absent.
FormatConfig formatConfigFromJson(const QJsonObject& object,
                                  const FormatConfig& fallback = FormatConfig());

// "NE" or "EN" from the written forms NE/NORTE_ESTE/NORTE/ESTE and EN/ESTE_NORTE/ESTE/NORTE
// (any case, trimmed); anything else gives "NE" only when the fallback reads "NE".
QString normalizedCdtCoordinateOrder(const QString& value, const QString& fallback);

} // namespace Corva
