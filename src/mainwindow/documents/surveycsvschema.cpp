#include "mainwindow/documents/surveycsvschema.h"

#include "model/project/project.h"

#include <QSet>

namespace Corva {

SurveyCsvSchema effectiveSurveyCsvSchema(const Project& project)
{
    SurveyCsvSchema schema;
    QSet<QString> known;
    if (!project.puntos_csv_schema.column_order.isEmpty()) {
        schema = project.puntos_csv_schema;
        known = QSet<QString>(schema.column_order.cbegin(), schema.column_order.cend());
    }
    for (const SurveyPoint& point : project.puntos_topograficos) {
        for (auto it = point.extra.cbegin(); it != point.extra.cend(); ++it) {
            const QString name = it.key().trimmed();
            if (name.isEmpty() || known.contains(name)) {
                continue;
            }
            known.insert(name);
            schema.column_order.append(name);
        }
    }
    return schema;
}

} // namespace Corva
