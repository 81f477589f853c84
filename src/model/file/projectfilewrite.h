#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace Corva {

// Result of writing a project file. ok is true only when the target holds exactly the given
// bytes at the end. superseded is set when a newer snapshot of the same file had already been
// written, so these older bytes were deliberately not installed (ok stays false).
struct ProjectFileWriteResult
{
    bool ok = false;
    bool superseded = false;
    bool backupWritten = false;
    QString message; // Spanish, empty on success
};

// A number that orders snapshots of projects: take it when the snapshot is made (before
// serialising) and hand it to writeProjectFileAtomic, so that a save that finishes late
// cannot put older content over a newer save of the same file. Strictly increasing per
// process, never 0.
std::uint64_t nextProjectSnapshotSequence();

// Writes bytes to path so that nothing is ever lost:
// - the bytes go to a temporary file ".cvx_save_XXXXXX" in the target's folder (created with
//   its parents when missing), are flushed and synced, read back and must be a restorable
//   project document;
// - when the target exists it must be readable; if its content is restorable it is first
//   copied to path + ".bak" (itself written through a temporary file and a rename);
// - the temporary file takes the target's permissions and replaces the target with one
//   rename; the folder is synced afterwards.
// A partial file is never visible under the target's name, and on every failure the temporary
// file is removed. Writes of the same path are serialised within the process; a write whose
// snapshotSequence is lower than one already installed for that path is refused as
// superseded. snapshotSequence 0 takes a new sequence at the call.
ProjectFileWriteResult writeProjectFileAtomic(const QString& path, const QByteArray& bytes,
                                              std::uint64_t snapshotSequence = 0);

namespace detail {

// The lock that keeps saves and repairs of one file apart; held while the caller lives.
class ProjectFilePathLock
{
public:
    explicit ProjectFilePathLock(const QString& path);
    ~ProjectFilePathLock();
    ProjectFilePathLock(const ProjectFilePathLock&) = delete;
    ProjectFilePathLock& operator=(const ProjectFilePathLock&) = delete;

    // The highest snapshot sequence installed for the path; updated by the writer.
    std::uint64_t installedSequence() const;
    void setInstalledSequence(std::uint64_t sequence);

    struct State;

private:
    State* m_state = nullptr;
};

// Writes bytes to path through a temporary file of the same folder and one rename. The file
// gets permissionBits (POSIX mode bits) when given, else keeps those of an existing file (a new
// file gets the default ones). No restorability test and no backup; used for the backup
// itself and for repairs.
bool replaceFileAtomically(const QString& path, const QByteArray& bytes, QString* error,
                           int permissionBits = -1);

// Points of a file replacement at which tests simulate a fault or stop the process. The hook
// gets the file being replaced (the project file or its backup); returning false makes that
// step fail as a real fault would. Never set outside tests; nullptr removes it.
enum class ReplaceStep {
    TemporaryCreated, // the temporary file exists, nothing written yet
    TemporaryWritten, // bytes written; false simulates a failed write or sync
    ReadBack,         // false simulates a failed or differing read-back
    BeforeRename,     // backup (if any) done, target still untouched
    Renamed,          // the target holds the new bytes; the result is ignored
    Locking,          // a save or an open is about to take the file's lock; result ignored
};
using ReplaceStepHook = bool (*)(ReplaceStep step, const QString& path);
void setReplaceStepHook(ReplaceStepHook hook);

} // namespace detail

} // namespace Corva
