#pragma once

#include "model/project/project.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <memory>

namespace Corva {

// What a background write serialises: a private copy of the project that shares nothing with
// the live one, or (with CORVANTIS_SAVE_SERIALIZE_ON_UI set) the document already serialised on
// the GUI thread. The snapshot sequence orders writes of the same file.
struct ProjectSaveSource
{
    std::shared_ptr<Project> projectCopy;
    QJsonObject preparedJson;
    std::uint64_t snapshotSequence = 0;

    QJsonObject jsonObject(const QString& path) const;
    // Indented JSON text for the path.
    QByteArray bytes(const QString& path) const;
    // The bytes with the sequence taken when the source was made (before any of its bytes
    // existed), ready for the atomic writer.
    ProjectFileSnapshot snapshot(const QString& path) const;
};

// The source for a write of `project` to path. allowSerializeOnUi lets the environment switch
// decide; parked documents always get a copy.
ProjectSaveSource projectSaveSourceFor(const Project& project, const QString& path,
                                       bool allowSerializeOnUi = true);

// Whether CORVANTIS_SAVE_SERIALIZE_ON_UI is set (examined once per process).
bool serializeSavesOnUiThread();

} // namespace Corva
