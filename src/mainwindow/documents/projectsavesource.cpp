#include "mainwindow/documents/projectsavesource.h"

#include <QJsonDocument>

namespace Corva {

bool serializeSavesOnUiThread()
{
    static const bool on = qEnvironmentVariableIsSet("CORVANTIS_SAVE_SERIALIZE_ON_UI");
    return on;
}

QJsonObject ProjectSaveSource::jsonObject(const QString& path) const
{
    return projectCopy ? projectCopy->serializeToJsonObject(path) : preparedJson;
}

QByteArray ProjectSaveSource::bytes(const QString& path) const
{
    if (projectCopy) {
        return projectCopy->serializeToJsonBytes(path);
    }
    return QJsonDocument(preparedJson).toJson(QJsonDocument::Indented);
}

ProjectSaveSource projectSaveSourceFor(const Project& project, const QString& path,
                                       bool allowSerializeOnUi)
{
    ProjectSaveSource source;
    source.snapshotSequence = nextProjectSnapshotSequence();
    if (allowSerializeOnUi && serializeSavesOnUiThread()) {
        source.preparedJson = project.serializeToJsonObject(path);
        return source;
    }
    source.projectCopy = std::make_shared<Project>(project);
    source.projectCopy->detachEntityStorage();
    return source;
}

ProjectFileSnapshot ProjectSaveSource::snapshot(const QString& path) const
{
    return ProjectFileSnapshot{bytes(path), snapshotSequence};
}

} // namespace Corva
