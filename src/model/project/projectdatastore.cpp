#include "model/project/projectdatastore.h"

#include <QJsonArray>
#include <QJsonValue>

namespace Corva {

bool ProjectDataStore::isEmpty() const
{
    return general_fields.isEmpty() && expediente_template_path.trimmed().isEmpty() &&
           geodetic_support_points.isEmpty() && attachments.isEmpty();
}

QJsonObject ProjectDataStore::toJson() const
{
    QJsonObject object;
    if (!general_fields.isEmpty()) {
        object.insert(QStringLiteral("general_fields"), general_fields);
    }
    if (!expediente_template_path.trimmed().isEmpty()) {
        object.insert(QStringLiteral("expediente_template_path"), expediente_template_path);
    }
    if (!geodetic_support_points.isEmpty()) {
        QJsonArray points;
        for (const GeodeticSupportPointData& point : geodetic_support_points) {
            points.append(point.toJson());
        }
        object.insert(QStringLiteral("geodetic_support_points"), points);
    }
    if (!attachments.isEmpty()) {
        object.insert(QStringLiteral("attachments"),
                      ProjectDataAttachment::listToJson(attachments));
    }
    return object;
}

ProjectDataStore ProjectDataStore::fromJson(const QJsonObject& object)
{
    ProjectDataStore store;
    store.general_fields = object.value(QLatin1String("general_fields")).toObject();
    store.expediente_template_path =
        object.value(QLatin1String("expediente_template_path")).toString();
    const QJsonArray points = object.value(QLatin1String("geodetic_support_points")).toArray();
    for (const QJsonValue& element : points) {
        if (element.isObject()) {
            store.geodetic_support_points.append(
                GeodeticSupportPointData::fromJson(element.toObject()));
        }
    }
    store.attachments +=
        ProjectDataAttachment::listFromJson(object.value(QLatin1String("attachments")).toArray());
    return store;
}

} // namespace Corva
