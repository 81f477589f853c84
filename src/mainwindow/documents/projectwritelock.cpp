#include "mainwindow/documents/projectwritelock.h"

namespace Corva {

QString projectWriteLockPath(const QString& projectPath)
{
    return projectPath + QStringLiteral(".lock");
}

std::unique_ptr<QLockFile> acquireProjectWriteLock(const QString& projectPath)
{
    if (projectPath.isEmpty()) {
        return nullptr;
    }
    auto lock = std::make_unique<QLockFile>(projectWriteLockPath(projectPath));
    // 0 turns off the age rule: a lock taken this morning by a window that is still open is
    // as valid as one taken a second ago. QLockFile still frees the lock of a holder that
    // has died on this host.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        return nullptr;
    }
    return lock;
}

qint64 projectWriteLockHolderPid(const QString& projectPath)
{
    if (projectPath.isEmpty()) {
        return 0;
    }
    QLockFile reader(projectWriteLockPath(projectPath));
    qint64 pid = 0;
    QString host;
    QString application;
    if (!reader.getLockInfo(&pid, &host, &application)) {
        return 0;
    }
    return pid;
}

} // namespace Corva
