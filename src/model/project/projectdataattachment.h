#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace Corva {

// A document or image attached to the project or to one of its support points. The record never
// assigns an id: the code that adds an attachment does.
struct ProjectDataAttachment
{
    QString id;
    QString title;
    QString path;
    QString media_type; // set by the code that adds it, e.g. "image" or "pdf"
    QString description;
    QString source_type = QStringLiteral("manual");
    QJsonObject metadata;

    // Nothing worth keeping: title, path, media type and description blank and no metadata.
    // The id and source type are not looked at.
    bool isEmpty() const;
    QJsonObject toJson() const;
    // Never fails: missing or mistyped keys give the defaults; nothing is trimmed.
    static ProjectDataAttachment fromJson(const QJsonObject& object);

    // A list as stored: empty attachments are left out when writing, and entries that are not
    // objects or read as empty are dropped when reading.
    static QJsonArray listToJson(const QList<ProjectDataAttachment>& attachments);
    static QList<ProjectDataAttachment> listFromJson(const QJsonArray& array);
};

} // namespace Corva
