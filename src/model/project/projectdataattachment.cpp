#include "model/project/projectdataattachment.h"

#include <QJsonValue>

namespace Corva {

bool ProjectDataAttachment::isEmpty() const
{
    return title.trimmed().isEmpty() && path.trimmed().isEmpty() &&
           media_type.trimmed().isEmpty() && description.trimmed().isEmpty() && metadata.isEmpty();
}

QJsonObject ProjectDataAttachment::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), id);
    object.insert(QStringLiteral("title"), title);
    object.insert(QStringLiteral("path"), path);
    object.insert(QStringLiteral("media_type"), media_type);
    object.insert(QStringLiteral("description"), description);
    object.insert(QStringLiteral("source_type"), source_type);
    if (!metadata.isEmpty()) {
        object.insert(QStringLiteral("metadata"), metadata);
    }
    return object;
}

ProjectDataAttachment ProjectDataAttachment::fromJson(const QJsonObject& object)
{
    ProjectDataAttachment attachment;
    attachment.id = object.value(QLatin1String("id")).toString();
    attachment.title = object.value(QLatin1String("title")).toString();
    attachment.path = object.value(QLatin1String("path")).toString();
    attachment.media_type = object.value(QLatin1String("media_type")).toString();
    attachment.description = object.value(QLatin1String("description")).toString();
    const QJsonValue sourceType = object.value(QLatin1String("source_type"));
    attachment.source_type =
        sourceType.isString() ? sourceType.toString() : QStringLiteral("manual");
    attachment.metadata = object.value(QLatin1String("metadata")).toObject();
    return attachment;
}

QJsonArray ProjectDataAttachment::listToJson(const QList<ProjectDataAttachment>& attachments)
{
    QJsonArray written;
    for (const ProjectDataAttachment& attachment : attachments) {
        if (!attachment.isEmpty()) {
            written.append(attachment.toJson());
        }
    }
    return written;
}

QList<ProjectDataAttachment> ProjectDataAttachment::listFromJson(const QJsonArray& array)
{
    QList<ProjectDataAttachment> read;
    for (const QJsonValue& element : array) {
        if (!element.isObject()) {
            continue;
        }
        const ProjectDataAttachment attachment = fromJson(element.toObject());
        if (!attachment.isEmpty()) {
            read.append(attachment);
        }
    }
    return read;
}

} // namespace Corva
