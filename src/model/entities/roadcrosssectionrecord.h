#pragma once

#include <QJsonObject>
#include <QPointF>
#include <QString>
#include <QStringList>

namespace Corva {

// One road cross-section placed on the plan (key "secciones_viales_data"). The entity ids
// name base geometries and CAD texts created together with the section. Member names are the
// keys of the project file.
struct RoadCrossSectionRecord
{
    QString id;
    QString code;
    QPointF start;
    QPointF end;
    double width = 0.0;
    // Stored only when positive and finite.
    double measured_width = 0.0;
    QString source_type = QStringLiteral("manual");
    QString line_entity_id;
    QString start_tick_line_entity_id;
    QString end_tick_line_entity_id;
    QString start_label_text_id;
    QString end_label_text_id;
    QString width_label_text_id;
    QString created_at;
    // "simple_basic" or "advanced".
    QString profile_type = QStringLiteral("simple_basic");
    QJsonObject profile_config;
    QString marker_style;
    bool marker_halo = false;
    bool marker_flip = false;
    QStringList marker_part_line_ids;
    QStringList marker_part_text_ids;
};

// "advanced" for "advanced", "avanzada" or "avanzado" (trimmed, any case), else
// "simple_basic".
QString normalizedRoadCrossSectionProfileType(const QString& text);

} // namespace Corva
