#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace Corva {

class Project;

// The files that live beside a project file P: the autosave copy (P + ".autosave") with its
// own backup, and the temporary files of interrupted writes (".cvx_save_*", ".cvq_save_*").

// P + ".autosave"; empty for an empty path.
QString autoSavePathFor(const QString& projectPath);
// Deletes path and path + ".bak"; missing files are ignored. Nothing for an empty path.
void removeAutoSaveFiles(const QString& path);
// Deletes the temporary save files in folder (hidden files included) whose last change is at
// least minimumAgeHours old at `now`. A younger one may belong to a write that is still
// running (in this or another instance), so it is kept. Returns how many were deleted.
int cleanOrphanTempFiles(const QString& folder, int minimumAgeHours,
                         const QDateTime& now = QDateTime::currentDateTimeUtc());

// Two empty paths are the same; an empty and a non-empty one are not; otherwise the cleaned
// absolute paths are compared exactly (case-sensitive).
bool sameProjectFilePath(const QString& a, const QString& b);
// False for an empty path; true when the folder of the path exists or could be created.
bool ensureProjectParentDirectory(const QString& path);

// Whether the project holds anything worth writing: an entity, a raster, a cloud, terrain,
// urban-layout content, a layout entry with a design, a file or a name of its own (not the
// default "Layout N"), or project data.
bool projectHasSaveableData(const Project& project);

// Tab and title name: the project file's complete base name; for an untitled project the
// session's untitled name, else "Sin título".
QString documentDisplayName(const Project& project, const QString& untitledName);

// The tab `step` places away from the active one, wrapping around; an active id missing from
// the list counts as the first tab. Empty with fewer than two ids.
QString adjacentDocumentId(const QStringList& ids, const QString& activeId, int step);

} // namespace Corva
