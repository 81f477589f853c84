#pragma once

#include <QString>
#include <QStringList>

namespace Corva {

class Project;

// The recent projects ("recent_projects.json" in the configuration folder), newest first, at
// most 20 entries.
QStringList loadRecentProjects();
bool saveRecentProjects(const QStringList& paths);
QStringList promotedRecentProjects(const QStringList& list, const QString& path);

// What a new window gives its first project from the configuration: the default coordinate
// system and the last basemap (provider, a time-out of at least 1000 ms, the approximate
// datum warning; opacity 1, left disabled) and the lot label fonts of the default preset. The
// project stays unmodified.
void seedWindowDefaults(Project& project);

} // namespace Corva
