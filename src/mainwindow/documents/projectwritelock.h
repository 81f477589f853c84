#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace Corva {

// The write lock beside a project file (path + ".lock"). It is held for as long as the
// project is open, hours if need be, so it is never judged stale by its age: only a holder
// that is no longer running on this host frees it.
std::unique_ptr<QLockFile> acquireProjectWriteLock(const QString& projectPath);

// The process id recorded in the lock of projectPath, 0 when none can be read.
qint64 projectWriteLockHolderPid(const QString& projectPath);

// The lock file's path: projectPath + ".lock".
QString projectWriteLockPath(const QString& projectPath);

} // namespace Corva
