#pragma once

#include <QString>
#include <QStringList>

namespace Corva {

// The recent projects ("recent_projects.json" in the configuration folder), newest first, at
// most 20 entries.
QStringList loadRecentProjects();
bool saveRecentProjects(const QStringList& paths);
QStringList promotedRecentProjects(const QStringList& list, const QString& path);

} // namespace Corva
